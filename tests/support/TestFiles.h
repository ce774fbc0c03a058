#pragma once

#include "TestFolder.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

/// Skips a test whose subject Windows does not have, saying why.
#ifdef _WIN32
#define MURVEL_POSIX_ONLY(reason) GTEST_SKIP() << "POSIX only: " << (reason)
#else
#define MURVEL_POSIX_ONLY(reason) static_cast<void>(0)
#endif

namespace murvel::test {

/** The bytes of a file, or "<missing>" when it cannot be read. */
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Writes bytes as the whole file. */
inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

/** A fixture file of tests/data. */
inline fs::path DataFile(std::string_view name) {
    return fs::path(MURVEL_TEST_DATA_DIR) / name;
}

#ifdef _WIN32
/// The code the file layer reports for a refused write (GetLastError() on Windows).
inline constexpr int ACCESS_DENIED = ERROR_ACCESS_DENIED;
/// The code for a file or folder that is not there.
inline constexpr int NOT_FOUND = ERROR_FILE_NOT_FOUND;
/// The code for a full disk.
inline constexpr int DISK_FULL = ERROR_DISK_FULL;
/// A code the interface has no words of its own for.
inline constexpr int OTHER_DEVICE = ERROR_NOT_SAME_DEVICE;

/** The system's own words for a code, as FormatMessage gives them (English under Wine). */
inline std::string SystemReason(int code) {
    wchar_t text[512] = {};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, text, 512, nullptr);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ')) {
        --n;
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), size, nullptr, nullptr);
    return out;
}
#else
/// The code the file layer reports for a refused write (errno on POSIX).
inline constexpr int ACCESS_DENIED = EACCES;
/// The code for a file or folder that is not there.
inline constexpr int NOT_FOUND = ENOENT;
/// The code for a full disk.
inline constexpr int DISK_FULL = ENOSPC;
/// A code the interface has no words of its own for.
inline constexpr int OTHER_DEVICE = EXDEV;

/** The system's own words for a code. */
inline std::string SystemReason(int code) {
    return std::strerror(code);
}
#endif

/** Takes every write permission bit from path (on Windows: sets the read-only attribute). */
inline void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

/** Files of folder whose names start with prefix (leftover temporary files). */
inline int CountFilesStartingWith(const fs::path& folder, std::string_view prefix) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            ++count;
        }
    }
    return count;
}

} // namespace murvel::test

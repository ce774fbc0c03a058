#include "win/ConsoleStreams.h"

#include "win/WinText.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace murvel {

namespace {

bool Attached = false;

bool Valid(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

/// The standard handle which, or the parent's console's when the process was given none.
HANDLE StandardHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (Valid(handle)) {
        return handle;
    }
    // A program of the windows subsystem gets handles only where its caller redirected them;
    // otherwise the console it was started from, if any (none from Explorer).
    if (!Attached && !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return INVALID_HANDLE_VALUE;
    }
    Attached = true;
    const bool input = which == STD_INPUT_HANDLE;
    handle = CreateFileW(input ? L"CONIN$" : L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (Valid(handle)) {
        SetStdHandle(which, handle);
    }
    return handle;
}

/// One standard handle as a stream buffer, taken on the first read or write.
class HandleBuffer final : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : Which_(which), Buffer_(4096) {
        if (Which_ == STD_INPUT_HANDLE) {
            setg(Buffer_.data(), Buffer_.data(), Buffer_.data());
        } else {
            setp(Buffer_.data(), Buffer_.data() + Buffer_.size());
        }
    }
    ~HandleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (Flush() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Which_ == STD_INPUT_HANDLE ? 0 : Flush(); }
    int_type underflow() override {
        DWORD read = 0;
        if (!ReadFile(Handle(), Buffer_.data(), static_cast<DWORD>(Buffer_.size()), &read,
                      nullptr) ||
            read == 0) {
            return traits_type::eof(); // the end of a pipe or file, or of the input
        }
        setg(Buffer_.data(), Buffer_.data(), Buffer_.data() + read);
        return traits_type::to_int_type(*gptr());
    }

public:
    /** Takes the standard handle now, before anything replaces it. */
    void Take() {
        // A console handle of our own: the C library closes the one it replaces.
        DWORD mode = 0;
        if (GetConsoleMode(Handle(), &mode)) {
            Handle_ =
                CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        }
    }

private:
    HANDLE Handle() {
        if (!Taken_) {
            Handle_ = StandardHandle(Which_);
            Taken_ = true;
        }
        return Handle_;
    }

    int Flush() {
        const int size = static_cast<int>(pptr() - pbase());
        setp(Buffer_.data(), Buffer_.data() + Buffer_.size());
        if (size == 0) {
            return 0;
        }
        const HANDLE handle = Handle();
        if (!Valid(handle)) {
            return -1;
        }
        DWORD mode = 0;
        if (GetConsoleMode(handle, &mode)) {
            // A console shows characters: the bytes are the ANSI code page's, whatever code
            // page the console has.
            const int length = MultiByteToWideChar(CP_ACP, 0, Buffer_.data(), size, nullptr, 0);
            std::wstring wide(static_cast<std::size_t>(length), L'\0');
            MultiByteToWideChar(CP_ACP, 0, Buffer_.data(), size, wide.data(), length);
            DWORD written = 0;
            return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                                 nullptr)
                       ? 0
                       : -1;
        }
        // Lines end as Windows text files end them.
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(size) + 16);
        for (int i = 0; i < size; ++i) {
            const char c = Buffer_[static_cast<std::size_t>(i)];
            if (c == '\n') {
                bytes += '\r';
            }
            bytes += c;
        }
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD written = 0;
            if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                           &written, nullptr) ||
                written == 0) {
                return -1;
            }
            done += written;
        }
        return 0;
    }

    DWORD Which_;
    std::vector<char> Buffer_;
    HANDLE Handle_ = INVALID_HANDLE_VALUE;
    bool Taken_ = false;
};

} // namespace

ConsoleStreams::ConsoleStreams()
    : InBuffer_(std::make_unique<HandleBuffer>(STD_INPUT_HANDLE)),
      OutBuffer_(std::make_unique<HandleBuffer>(STD_OUTPUT_HANDLE)),
      ErrBuffer_(std::make_unique<HandleBuffer>(STD_ERROR_HANDLE)), In_(InBuffer_.get()),
      Out_(OutBuffer_.get()), Err_(ErrBuffer_.get()) {
    Err_.setf(std::ios::unitbuf); // a reason shows at once, before any later output
}

void ConsoleStreams::ConnectCStandardError() {
    const HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (Valid(given) && !GetConsoleMode(given, &mode)) {
        return; // redirected to a pipe or file: the C library took the handle at start-up
    }
    // Kept in a file of its own until the end, then shown through Err() as characters: the
    // lines are UTF-8, which a console of another code page would show garbled.
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t file[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"mvl", 0, file) == 0) {
        return;
    }
    // The C library points the standard handle at the file too: Err() keeps the one it had.
    static_cast<HandleBuffer*>(ErrBuffer_.get())->Take();
    if (_wfreopen(file, L"w+b", stderr) != nullptr) {
        ErrorFile_ = file;
    } else {
        DeleteFileW(file);
    }
}

void ConsoleStreams::ForwardCStandardError() {
    if (ErrorFile_.empty()) {
        return;
    }
    std::fflush(stderr);
    std::string lines;
    std::rewind(stderr);
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, stderr)) > 0;) {
        lines.append(chunk, read);
    }
    std::freopen("NUL", "w", stderr);
    DeleteFileW(ErrorFile_.c_str());
    ErrorFile_.clear();
    Err_ << AnsiFromWide(WideFromUtf8(lines)) << std::flush;
}

ConsoleStreams::~ConsoleStreams() {
    Out_.flush();
    Err_.flush();
    ForwardCStandardError();
    if (Attached) {
        FreeConsole();
        Attached = false;
    }
}

} // namespace murvel

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/** A fresh folder for one test, removed with everything in it when the object goes. */
class ScratchDir final {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    /** Writes name in the folder with plain stdio; aborts the test program on failure. */
    void Write(std::string_view name, std::string_view bytes) const;
    /** The bytes of name in the folder, nothing when it cannot be read. */
    std::optional<std::string> Read(std::string_view name) const;

private:
    std::filesystem::path Path_;
};

} // namespace murvel

// The persistent data folder: save files and preferences live here. Names are plain file names
// (no folders, no ".."), so outside input cannot reach elsewhere. Writes are atomic: a temporary
// file in the same folder, flushed, then renamed over the old one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class DataFolder {
public:
    // Creates the folder when missing (std::filesystem_error when it cannot).
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    static bool IsValidName(std::string_view name);
    // The path of a file in the folder; std::invalid_argument for a bad name.
    std::filesystem::path PathOf(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Nothing when the file does not exist or cannot be read.
    std::optional<std::vector<uint8_t>> Read(std::string_view name) const;
    std::optional<std::string> ReadText(std::string_view name) const;
    // False (logged) when the write fails; the old file is then untouched.
    bool Write(std::string_view name, std::span<const uint8_t> bytes) const;
    bool WriteText(std::string_view name, std::string_view text) const;
    bool Delete(std::string_view name) const;

    // Writes `bytes` to `path` atomically (temp file beside it + flush + rename).
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
    // $XDG_DATA_HOME/MergeFront, else ~/.local/share/MergeFront, else ./data (the window
    // backend may use its platform's folder instead).
    static std::filesystem::path DefaultPath();

    // The folder the game uses (set by the app), or nullptr.
    static DataFolder* main();
    static void Install(DataFolder* folder);

private:
    std::filesystem::path root_;
};

}  // namespace mf

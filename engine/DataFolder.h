// The persistent data folder: save files and preferences live here. Names are plain file names
// (no folders, no ".."), so outside input cannot reach elsewhere. Writes are atomic and durable
// (AtomicFile). One running game owns the folder at a time (Lock); reads take only regular files
// of a bounded size, so a device, a pipe or a huge file in place of a save cannot hang the game
// or exhaust its memory.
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

    // Takes the folder for this process (an advisory lock on its ".lock" file, released when the
    // process ends, however it ends). Nothing on success, else a message for the player: another
    // copy of the game is using the folder, or the lock cannot be taken. With the lock held, a
    // commit that a crash interrupted is finished or undone (SaveJournal; `saveNames` are the
    // files it may name), then the temporary files an interrupted write left behind are removed;
    // while part of that commit cannot be finished, its journal and temporaries stay instead, for
    // the next save in the folder or the next start to finish.
    std::optional<std::string> Lock(std::span<const std::string> saveNames);
    bool locked() const { return lockFd_ >= 0; }
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The file's bytes when it is a regular file of at most `maxBytes` (a link is followed to
    // what it names). Nothing with an empty *error when there is no such file; nothing with the
    // reason when it is something else (a folder, a device, a pipe, a socket, too large) or
    // cannot be read. Never blocks on a pipe and never reads more than maxBytes + 1 bytes.
    static std::optional<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path,
                                                               std::size_t maxBytes,
                                                               std::string* error);
    // Far above any file the game writes there.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Writes `bytes` to `path` atomically and durably (AtomicFile).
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
    int lockFd_ = -1;
};

}  // namespace mf

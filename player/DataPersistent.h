#pragma once

// The one place where player state touches the disk: each store's record is one MS-NRBF file
// in the persistent data folder, read once at start and rewritten whole when the store commits.
// Writes are atomic and durable (AtomicFile), and go through the game's SaveWriter thread when
// one is installed, so a save costs the frame only its encoding. A file that exists but cannot
// be read (damaged, of a newer build, not a regular file, far too large) is kept aside rather
// than overwritten, so it does not cost the progress it may hold.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/RecordCodec.h"
#include "player/Texture2D.h"

namespace mf {

class PlayerCatalog;

enum class ReadStatus { Ok, Missing, Unreadable, WrongType };

// What became of a store's latest save; shared with the writer thread, which reports into it.
struct SaveStatus {
    std::atomic<bool> failed{false};
};

template <class T>
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::optional<T> record;
    std::string message;  // the failure's text; empty when Ok
    std::string fullPath;
};

class DataPersistent {
public:
    // The device's persistent data folder ("." until the app sets it).
    static void SetPersistentDataPath(std::string folder);
    static const std::string& PersistentDataPath();
    // The folder, "/", the save name; or the name as given.
    static std::string FullPath(std::string_view path, bool saveInPersistentFolder);

    // The record, or nothing. A failure is logged with its text; a readable file that holds a
    // record of another class yields nothing without a log line.
    template <class T>
    static std::optional<T> ReadDataExist(std::string_view path,
                                          bool saveInPersistentFolder = true);
    // The same without logging, telling why there is nothing; the stores use it to decide what
    // to do with the file. The record's after-reading hook has run on a record read.
    template <class T>
    static ReadResult<T> ReadData(std::string_view path, bool saveInPersistentFolder = true);
    // What a store does at start: the record of its file, or nothing when it must start afresh.
    // A missing file gives one info line. A file that is there but holds no readable record of
    // the type is first renamed aside (MoveAside, stamped with `nowUnixSeconds`), so the store's
    // fresh record cannot overwrite it, and one error line says why and where it is kept. When
    // it cannot be moved, *mustNotWrite is set: the store then plays on without saving, since
    // its first save would destroy the file.
    template <class T>
    static std::optional<T> ReadOrSetAside(std::string_view path, std::int64_t nowUnixSeconds,
                                           bool saveInPersistentFolder = true,
                                           bool* mustNotWrite = nullptr);
    // Decodes bytes as ReadData does (hook included); `fullPath` only names the file in messages.
    template <class T>
    static ReadResult<T> DecodeData(std::span<const std::uint8_t> bytes,
                                    const std::string& fullPath);

    // Writes the record atomically and durably; logs "Saving <full path> success!" or the
    // error. Nothing (null) leaves the disk untouched. With a SaveWriter installed the write
    // happens on its thread and this returns true once the record is handed over; `status`
    // (optional) learns the outcome either way. Without one, returns whether the file now holds
    // the record. While a SaveGroup is open the record joins it (true) and lands with the group.
    template <class T>
    static bool SaveData(std::string_view path, const T* data, bool saveInPersistentFolder = true,
                         std::shared_ptr<SaveStatus> status = nullptr);
    static bool SaveBytes(std::string_view path, std::span<const std::uint8_t> bytes,
                          bool saveInPersistentFolder,
                          std::shared_ptr<SaveStatus> status = nullptr);
    // Writes on the calling thread whatever the writer is, for the save tool and tests.
    static bool SaveBytesNow(std::string_view path, std::span<const std::uint8_t> bytes,
                             bool saveInPersistentFolder);

    // Far above the size of any record the game writes; a larger file is refused unread.
    static constexpr std::size_t kMaxSaveBytes = 1u << 20;

    // Deletes the file; a missing file is no error.
    static void ClearData(std::string_view path, bool saveInPersistentFolder = true);

    // Renames an unreadable file aside in its folder ("UserDataPath.unreadable-20261222T101500Z",
    // with a number added if that name is taken) and returns the new full path, or nothing when
    // the rename failed (the reason is in *error).
    static std::optional<std::string> MoveAside(std::string_view path, bool saveInPersistentFolder,
                                                std::int64_t unixSeconds,
                                                std::string* error = nullptr);

    // PNG files.
    static bool SaveTexture2D(std::string_view path, const Texture2D& texture,
                              bool saveInPersistentFolder = true);
    // A picture of the file's own size (width and height are the caller's guess and give way to
    // the image's); nothing, with a log line, on any failure.
    static std::optional<Texture2D> ReadTexture2D(std::string_view path, int width, int height,
                                                  bool saveInPersistentFolder = true);

    // The whole file, or nothing (with the reason; empty when the file does not exist). Only a
    // regular file of at most kMaxSaveBytes is read.
    static std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& fullPath,
                                                                  std::string* error);

private:
    // Every value read is brought into the range its field table gives, with a log line each.
    template <class T>
    static void BringIntoRange(T& record, const std::string& fullPath);
    static const PlayerCatalog& CurrentCatalog();
    static void LogOutOfRange(const std::string& fullPath, const std::string& change);
    static void AfterRead(UserData& r);
    static void AfterRead(CollectionData& r);
    static void AfterRead(UserShopData& r);
    static void AfterRead(ScheduleTaskList&) {}
    static void AfterRead(DailyRewardPersistentData&) {}
    static void AfterRead(UserSpinTalent&) {}
    static void LogReadFailure(const std::string& message);
    // One line: why the file gave no record, and where it is kept (or why it could not be).
    static void LogStartingFresh(const std::string& message, const std::string* keptAs,
                                 const std::string* moveError);
};

}  // namespace mf

#include "player/DataPersistent.inl"

// Template members of DataPersistent.
#pragma once

#include <exception>

#include "player/SaveRangeCheck.h"

namespace mf {

template <class T>
ReadResult<T> DataPersistent::DecodeData(std::span<const std::uint8_t> bytes,
                                         const std::string& fullPath) {
    ReadResult<T> r;
    r.fullPath = fullPath;
    try {
        T record = RecordCodec::Decode<T>(bytes);
        BringIntoRange(record, fullPath);
        AfterRead(record);
        r.record = std::move(record);
        r.status = ReadStatus::Ok;
    } catch (const RecordTypeMismatch& e) {
        r.status = ReadStatus::WrongType;
        r.message = fullPath + ": " + e.what();
    } catch (const std::exception& e) {
        r.status = ReadStatus::Unreadable;
        r.message = fullPath + ": " +
                    (bytes.empty() ? std::string("the file is empty") : std::string(e.what()));
    }
    return r;
}

template <class T>
void DataPersistent::BringIntoRange(T& record, const std::string& fullPath) {
    SaveRangeCheck check(CurrentCatalog());
    check.Check(record);
    for (const std::string& change : check.Changes()) LogOutOfRange(fullPath, change);
}

template <class T>
ReadResult<T> DataPersistent::ReadData(std::string_view path, bool saveInPersistentFolder) {
    const std::string full = FullPath(path, saveInPersistentFolder);
    std::string error;
    auto bytes = ReadFileBytes(full, &error);
    if (!bytes) {
        ReadResult<T> r;
        r.fullPath = full;
        r.status = error.empty() ? ReadStatus::Missing : ReadStatus::Unreadable;
        r.message = error.empty() ? "Could not find file \"" + full + "\"" : error;
        return r;
    }
    return DecodeData<T>(*bytes, full);
}

template <class T>
std::optional<T> DataPersistent::ReadDataExist(std::string_view path, bool saveInPersistentFolder) {
    ReadResult<T> r = ReadData<T>(path, saveInPersistentFolder);
    if (r.status == ReadStatus::Missing || r.status == ReadStatus::Unreadable)
        LogReadFailure(r.message);
    return std::move(r.record);
}

template <class T>
std::optional<T> DataPersistent::ReadOrSetAside(std::string_view path, std::int64_t nowUnixSeconds,
                                                bool saveInPersistentFolder, bool* mustNotWrite) {
    if (mustNotWrite) *mustNotWrite = false;
    ReadResult<T> r = ReadData<T>(path, saveInPersistentFolder);
    if (r.record) return std::move(r.record);
    if (r.status == ReadStatus::Missing) {
        LogStartingFresh(r.message, nullptr, nullptr);
        return std::nullopt;
    }
    std::string error;
    const auto kept = MoveAside(path, saveInPersistentFolder, nowUnixSeconds, &error);
    LogStartingFresh(r.message, kept ? &*kept : nullptr, kept ? nullptr : &error);
    if (!kept && mustNotWrite) *mustNotWrite = true;
    return std::nullopt;
}

template <class T>
bool DataPersistent::SaveData(std::string_view path, const T* data, bool saveInPersistentFolder,
                              std::shared_ptr<SaveStatus> status) {
    if (data == nullptr) return true;
    std::vector<std::uint8_t> bytes;
    RecordCodec::Encode(*data, bytes);
    return SaveBytes(path, bytes, saveInPersistentFolder, std::move(status));
}

}  // namespace mf

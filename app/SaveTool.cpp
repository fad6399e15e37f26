/*
 * Turns the arguments after `mergefront save` into one of two jobs and an exit code. Dump reads a
 * file's bytes, decodes them with RecordJson and prints JSON. Write goes the other way and builds
 * the complete record in memory before WriteOut touches the destination, so a bad type name or bad
 * JSON leaves OUT as it was. A failed job reports through Fail and gives 1, a wrong command line
 * gives 2, and success gives 0.
 */
#include "app/SaveTool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "engine/UniqueFd.h"
#include "player/AtomicFile.h"
#include "player/DataPersistent.h"
#include "player/RecordJson.h"

namespace mf {

namespace {

constexpr const char* kUsage =
    "usage: mergefront save dump FILE\n"
    "       mergefront save write TYPE IN.json OUT\n"
    "TYPE: UserData, ScheduleTask, CollectionData, DailyRewardPersistentData, UserShopData, "
    "UserSpinTalent\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "mergefront save: %s\n", message.c_str());
    return 1;
}

int Dump(const std::string& file) {
    std::string error;
    auto bytes = DataPersistent::ReadFileBytes(file, &error);
    // Both a missing file and a failed read arrive without bytes; an empty error text is taken to
    // mean the file is missing.
    if (!bytes) return Fail(error.empty() ? file + ": no such file" : error);
    if (bytes->empty()) return Fail(file + ": the file is empty");
    try {
        // The text is complete before any of it is printed, so an exception from decoding or
        // formatting leaves stdout empty.
        std::cout << RecordJson::DumpFile(*bytes).dump(2) << "\n";
    } catch (const std::exception& e) {
        return Fail(file + ": not a save file: " + e.what());
    }
    return 0;
}

// OUT as the user named it. A new name or a regular file is replaced whole (a temporary file
// renamed over it); a link keeps being a link, with the file it points to replaced the same way;
// a device, pipe or other special file is written to as it is (a rename would put a regular file
// in its place); a folder is refused.
std::optional<std::string> WriteOut(const std::string& out, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status self = fs::symlink_status(out, ec);
    // A name that does not exist yet may also set ec, and that is the normal case of a new OUT, so
    // only other errors stop here.
    if (ec && self.type() != fs::file_type::not_found) return out + ": " + ec.message();
    if (self.type() == fs::file_type::not_found || self.type() == fs::file_type::regular)
        return AtomicFile::Write(out, bytes);
    std::string path = out;
    if (self.type() == fs::file_type::symlink) {
        // Resolves the whole chain of links, so the replacement happens at the real file and the
        // links stay.
        const fs::path target = fs::canonical(out, ec);
        if (ec) return out + ": a link to nothing usable (" + ec.message() + ")";
        path = target.string();
        const fs::file_status t = fs::status(path, ec);
        if (!ec && t.type() == fs::file_type::regular) return AtomicFile::Write(path, bytes);
    }
    const fs::file_status t = fs::status(path, ec);
    if (!ec && t.type() == fs::file_type::directory) return out + ": is a folder";
    // There is no O_CREAT, so only something that already exists is opened. O_NOCTTY keeps a
    // terminal given as OUT from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return out + ": cannot write (" + std::strerror(errno) + ")";
    const bool ok = UniqueFd::WriteAll(fd, bytes.data(), bytes.size());
    // errno is saved before close can overwrite it. A close error is reported only if the write
    // succeeded; otherwise the write error is the one to show.
    const int err = errno;
    if (::close(fd) != 0 && ok) return out + ": cannot write (" + std::strerror(errno) + ")";
    if (!ok) return out + ": cannot write (" + std::strerror(err) + ")";
    return std::nullopt;
}

int Write(const std::string& type, const std::string& in, const std::string& out) {
    if (!RecordJson::IsTypeName(type))
        return Fail("unknown record type \"" + type +
                    "\" (one of UserData, ScheduleTask, CollectionData, DailyRewardPersistentData, "
                    "UserShopData, "
                    "UserSpinTalent)");
    std::ifstream f(in);
    if (!f) return Fail(in + ": cannot open");
    std::stringstream text;
    text << f.rdbuf();
    RecordJson::Json j;
    try {
        j = RecordJson::Json::parse(text.str());
    } catch (const std::exception& e) {
        return Fail(in + ": not JSON: " + e.what());
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = RecordJson::WriteFile(type, j);
    } catch (const std::exception& e) {
        return Fail(in + ": " + e.what());
    }
    if (auto error = WriteOut(out, bytes)) return Fail(*error);
    return 0;
}

}  // namespace

// Since argv[0] is "save", `dump FILE` makes argc 3 and `write TYPE IN OUT` makes it 5. Help is
// looked for first and in any position, so a file really named -h has to be given as ./-h.
int RunSaveTool(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc == 3 && std::string(argv[1]) == "dump") return Dump(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "write") return Write(argv[2], argv[3], argv[4]);
    return Usage();
}

}  // namespace mf

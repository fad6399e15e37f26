#include "app/SaveTool.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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
    if (!bytes) return Fail(error.empty() ? file + ": no such file" : error);
    if (bytes->empty()) return Fail(file + ": the file is empty");
    try {
        std::cout << RecordJson::DumpFile(*bytes).dump(2) << "\n";
    } catch (const std::exception& e) {
        return Fail(file + ": not a save file: " + e.what());
    }
    return 0;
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
    if (auto error = AtomicFile::Write(out, bytes)) return Fail(*error);
    return 0;
}

}  // namespace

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

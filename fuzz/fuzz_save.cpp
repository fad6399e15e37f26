// Runs every save-record reader, with its after-reading hook, and the save tool's dump over
// arbitrary bytes (mutations of real save files, seeded from tests/data/fuzz/fuzz_save): any
// input must end in a record or an error, never a crash, a hang or a runaway allocation.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "player/DataPersistent.h"
#include "player/RecordJson.h"

namespace {
template <class T>
void Try(std::span<const std::uint8_t> bytes) {
    auto r = mf::DataPersistent::DecodeData<T>(bytes, "fuzz");
    if (r.record) (void)mf::RecordCodec::Encode(*r.record);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    std::span<const std::uint8_t> bytes(data, size);
    Try<mf::UserData>(bytes);
    Try<mf::ScheduleTaskList>(bytes);
    Try<mf::CollectionData>(bytes);
    Try<mf::DailyRewardPersistentData>(bytes);
    Try<mf::UserShopData>(bytes);
    Try<mf::UserSpinTalent>(bytes);
    try {
        (void)mf::RecordJson::DumpFile(bytes).dump();
    } catch (const std::exception&) {
    }
    return 0;
}

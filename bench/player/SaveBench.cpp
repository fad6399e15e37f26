// The player record's save path: encode + decode round trip (compare with the Mono peer:
// bench/player/compare_mono.sh), a full durable save (encode + atomic write, synced) with its
// p99, and what a save costs the frame when the writer thread takes the disk work.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/SaveWriter.h"
#include "player/AtomicFile.h"
#include "player/DataPersistent.h"
#include "player/RecordCodec.h"
#include "player/User.h"

namespace mf {
namespace {

// 20 heroes, 4 skills, 40 counters, a 15-unit formation: the peer's UserData_full fixture, read
// from the file Mono wrote, so both sides time the very same record.
UserData BenchRecord() {
    const std::string path =
        std::string(MF_SOURCE_ASSETS) + "/../tests/data/player/mono/UserData_full.mono.bin";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return RecordCodec::Decode<UserData>(bytes);
}

void BM_UserDataRoundTrip(benchmark::State& state) {
    const UserData d = BenchRecord();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        RecordCodec::Encode(d, bytes);
        UserData back = RecordCodec::Decode<UserData>(bytes);
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_UserDataRoundTrip);

// The four steps of the round trip on their own.
void BM_UserDataSteps(benchmark::State& state) {
    const UserData d = BenchRecord();
    nrbf::Graph g, back;
    std::vector<std::uint8_t> bytes;
    RecordCodec::ToGraph(d, g);
    nrbf::Writer().write(g, bytes);
    nrbf::Reader().read(bytes, back);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0:
                g.clear();
                RecordCodec::ToGraph(d, g);
                break;
            case 1:
                nrbf::Writer().write(g, bytes);
                break;
            case 2:
                nrbf::Reader().read(bytes, back);
                break;
            case 3: {
                UserData out;
                RecordCodec::FromGraph(back, out);
                benchmark::DoNotOptimize(out);
                break;
            }
        }
    }
    state.SetLabel(
        std::array{"ToGraph", "Writer::write", "Reader::read", "FromGraph"}[state.range(0)]);
}
BENCHMARK(BM_UserDataSteps)->DenseRange(0, 3);

// The fixed cost of one encode and decode: the smallest record.
void BM_SmallRecordRoundTrip(benchmark::State& state) {
    UserSpinTalent spin;
    spin.spinCount = 3;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        RecordCodec::Encode(spin, bytes);
        benchmark::DoNotOptimize(RecordCodec::Decode<UserSpinTalent>(bytes));
    }
}
BENCHMARK(BM_SmallRecordRoundTrip);

void BM_UserDataFullSave(benchmark::State& state) {
    const UserData d = BenchRecord();
    const auto dir =
        std::filesystem::temp_directory_path() / ("mf_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "UserDataPath").string();
    std::vector<std::uint8_t> bytes;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RecordCodec::Encode(d, bytes);
        if (auto error = AtomicFile::Write(path, bytes)) state.SkipWithError(error->c_str());
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDataFullSave)->Iterations(2000);

// One action's commit on the main thread with the writer thread installed: a change, then the
// store's Save (encode, hand over). The frame pays this; the sync happens on the writer, which
// keeps only the latest record when the actions come faster than the disk.
void BM_SaveCostOnTheFrame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mf_bench_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    DataPersistent::SetPersistentDataPath(dir.string());
    auto writer = std::make_unique<SaveWriter>();
    SaveWriter::Install(writer.get());
    auto previous = User::SetInstance(std::make_unique<User>());
    User& user = User::Instance();
    user.userData = std::make_unique<UserData>(BenchRecord());
    std::vector<double> us;
    int gold = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        user.SetItem(ItemID::Gold, ++gold);
        user.Save();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    writer->Flush();
    const SaveWriter::Stats stats = writer->stats();
    if (stats.failed) state.SkipWithError("a durable write failed");
    std::sort(us.begin(), us.end());
    std::vector<double> disk = stats.writeMicros;
    std::sort(disk.begin(), disk.end());
    if (!us.empty()) {
        state.counters["frame_p50_us"] = us[us.size() / 2];
        state.counters["frame_p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
        state.counters["frame_max_us"] = us.back();
    }
    if (!disk.empty())
        state.counters["durable_p99_us"] = disk[std::min(disk.size() - 1, disk.size() * 99 / 100)];
    state.counters["disk_writes_per_save"] =
        static_cast<double>(stats.written) /
        static_cast<double>(std::max<std::uint64_t>(1, stats.submitted));
    SaveWriter::Install(nullptr);
    writer.reset();
    User::SetInstance(std::move(previous));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCostOnTheFrame)->Iterations(3000);

}  // namespace
}  // namespace mf

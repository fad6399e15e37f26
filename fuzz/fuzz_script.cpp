// libFuzzer target: the harness script language over arbitrary bytes (seeded with the scripts
// under tests/scripts). The runner drives a stand-in game of one counter, so any input must end
// in an exit code (0, 1 or 2) without a crash, a hang or an exception.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // `dump` lines and the runner's messages would flood the fuzzer's own report.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
        return true;
    }();
    (void)quiet;
    std::int64_t frames = 0;
    // One step is a whole second here, so the longest wait the language allows stays quick.
    mf::ScriptRunner runner([&frames] { ++frames; }, 1.0);
    runner.RegisterDumpKey("frame", [&frames] { return nlohmann::json(frames); });
    runner.RegisterDumpKey("state", [&frames] {
        return nlohmann::json{{"even", frames % 2 == 0}, {"list", {1, "two", nullptr}}};
    });
    runner.RegisterCondition("every=", [&frames](std::string_view rest) {
        std::optional<mf::ScriptRunner::Condition> c;
        if (rest.empty() || rest.size() > 3) return c;
        c = mf::ScriptRunner::Condition{frames % std::int64_t(rest.size() + 1) == 0, "frame"};
        return c;
    });
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const int rc = runner.Run(in, "fuzz");
    if (rc < 0 || rc > 2) std::abort();
    return 0;
}

// mergefront: the game, its headless script harness and its tools.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/AppOptions.h"
#include "app/CheckContent.h"
#include "app/GameHost.h"
#include "app/SaveTool.h"
#include "app/ScriptRunner.h"
#include "app/Sim.h"
#include "engine/AssetLoader.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"

#ifndef MF_VERSION
#define MF_VERSION "0.0.0"
#endif

namespace mf {
namespace {

// Game seconds as a dump value: rounded to a microsecond so 60 steps read 1.0.
nlohmann::json Seconds(double s) {
    return std::round(s * 1e6) / 1e6;
}

// The lambdas keep references to the host, so it must outlive the runner; RunHeadless declares the
// host first, which destroys it last.
void RegisterHostKeys(GameHost& host, ScriptRunner& runner) {
    runner.RegisterDumpKey("frame", [&host] { return nlohmann::json(host.frame()); });
    runner.RegisterDumpKey("time", [&host] { return Seconds(host.time()); });
    runner.RegisterDumpKey("realTime", [] { return Seconds(Time::unscaledTime()); });
    runner.RegisterDumpKey("timeScale", [] { return nlohmann::json(Time::timeScale()); });
    // Resident memory in KiB (Linux), so a long run can see it does not grow.
    runner.RegisterDumpKey("rssKiB", []() -> nlohmann::json {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        // Both fields count pages; the first is read only to get past it. When the file cannot be
        // read the key stays in the dump with a null value.
        if (!(statm >> pages >> resident)) return nullptr;
        // The page size is brought to KiB first: with 4096-byte pages each counts 4, so 2500
        // resident pages give 10000.
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    });
    runner.RegisterDumpKey("screen", [] {
        return nlohmann::json{{"width", Screen::width()}, {"height", Screen::height()}};
    });
}

// Returns 2 for an unreadable script, 1 when the boot or the window fails, and otherwise the
// runner's own result. The script is read before the host is built, so a bad path ends the run
// early.
int RunHeadless(const AppOptions& options) {
    std::istringstream file;
    std::istream* in = &std::cin;
    std::string source = "stdin";
    if (options.script != "-") {
        std::string text, error;
        if (!ScriptRunner::ReadFile(options.script, text, error)) {
            std::fprintf(stderr, "cannot read the script \"%s\": %s\n", options.script.c_str(),
                         error.c_str());
            return 2;
        }
        file.str(std::move(text));
        in = &file;
        source = options.script;
    }
    GameHost host(options);
    // The runner advances the game only through this callback, so it need not know whether a
    // window is shown.
    ScriptRunner runner(
        [&host, window = options.window] {
            if (window)
                host.StepInWindow();
            else
                host.Step();
        },
        Time::kFixedStep);
    RegisterHostKeys(host, runner);
    // Installed before Boot here and in RunPlay, which has no runner and passes null.
    InstallAppExtensions(host, &runner);
    if (!host.Boot()) return 1;
    if (options.window && !host.OpenWindow()) return 1;
    // The result is held back so that the host still hears of the quit, and does so before its
    // window closes.
    const int rc = runner.Run(*in, source);
    host.NotifyQuit();
    if (options.window) host.CloseWindow();
    return rc;
}

int RunPlay(const AppOptions& options) {
    GameHost host(options);
    InstallAppExtensions(host, nullptr);
    if (!host.Boot()) return 1;
    return host.RunWindowed();
}

}  // namespace
}  // namespace mf

int main(int argc, char** argv) {
    mf::Log::Init();
    // The tools are picked before any option is parsed, so AppOptions never sees their arguments.
    // The shift by one makes the tool's name its argv[0]: "mergefront save x" arrives as two
    // arguments, "save" and "x".
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return mf::RunSaveTool(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return mf::RunSim(argc - 1, argv + 1);

    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = mf::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "mergefront: %s\n%s", error.c_str(), mf::AppOptions::Usage());
        return 2;
    }
    // Help and version are answered before CheckPaths, so a bad path beside them does not matter.
    if (options->help) {
        std::fputs(mf::AppOptions::Usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("mergefront %s\n", MF_VERSION);
        return 0;
    }
    if (!options->CheckPaths(error)) {
        std::fprintf(stderr, "mergefront: %s\n", error.c_str());
        return 2;
    }
    // Set before the content checks and the host are started; an empty option leaves the loader's
    // root alone.
    if (!options->assetsDir.empty()) mf::AssetLoader::SetRoot(options->assetsDir);
    if (options->checkContent) return mf::RunCheckContent();
    if (!mf::StartupContentCheck()) return 2;
    // A window option also leads here: it runs the script with the window open, while RunPlay is
    // the game without a script.
    if (options->headless || options->window) return mf::RunHeadless(*options);
    return mf::RunPlay(*options);
}

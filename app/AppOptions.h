#pragma once

// The command line of the game binary (everything except the `save` and `sim` tools, which
// parse their own).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf {

struct AppOptions {
    bool help = false;
    bool version = false;
    bool checkContent = false;
    bool headless = false;
    bool window = false;  // --window: play the script in the window, in real time
    std::string script;   // file, or "-" for stdin
    std::string dataDir;  // empty: the user's data directory
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    // --clock: the wall clock's start, seconds since 1970 UTC.
    std::optional<std::int64_t> clockStart;
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Parses argv[1..]; on a bad option returns nullopt and sets error.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    // Whether the folders given exist (the data folder is made when it is missing); on failure
    // sets error. Run before anything reads or writes them.
    bool CheckPaths(std::string& error) const;
    static const char* Usage();
};

}  // namespace mf

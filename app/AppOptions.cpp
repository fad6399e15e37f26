/*
 * Turns the command line into an AppOptions in two stages. Parse walks the arguments once, filling
 * the fields and stopping at the first error, and then rejects options that do not go together; it
 * never touches the disk. CheckPaths does the file system part on the finished options and may
 * create the data folder. Both report failure through a message in the caller's error string.
 */
#include "app/AppOptions.h"

#include "app/HarnessClock.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>

namespace mf {

namespace {

// The whole text must be decimal digits: from_chars takes no sign or leading space for an unsigned
// type, reports overflow through ec, and the end check refuses trailing characters. The out value
// can change even on failure: "12x" stores 12 and returns false.
bool ParseU64(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}

// The canvas keeps a fixed height and takes its width from the aspect ratio, so a screen far
// wider than it is tall would make every frame (and a screenshot) millions of pixels wide.
constexpr std::uint64_t kMaxAspect = 4;

// Splits at the first x, so "10x20x30" fails because "20x30" is not a number. Writes w and h only
// on success; each failure sets error.
bool ParseScreen(const std::string& s, int& w, int& h, std::string& error) {
    const auto x = s.find('x');
    std::uint64_t a = 0, b = 0;
    if (x == std::string::npos || !ParseU64(s.substr(0, x), a) || !ParseU64(s.substr(x + 1), b) ||
        a < 16 || b < 16 || a > 16384 || b > 16384) {
        error = "--screen needs WxH (16 to 16384 pixels each), not \"" + s + "\"";
        return false;
    }
    // With a limit of 4, 400x1600 passes and 400x1601 fails, since 1601 > 1600. The sides are at
    // most 16384 by now, so the products cannot overflow and the casts below fit an int.
    if (a > b * kMaxAspect || b > a * kMaxAspect) {
        error = "--screen: " + s + " is too narrow or too wide (width and height within " +
                std::to_string(kMaxAspect) + " times each other)";
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The default size and the 4:1 limit are typed into this text, so a change to screenWidth,
// screenHeight or kMaxAspect has to be repeated here.
const char* AppOptions::Usage() {
    return "usage:\n"
           "  mergefront                                  play in a window\n"
           "  mergefront --headless --script FILE|-       run a script without a window\n"
           "  mergefront --window --script FILE|-         play a script in the window, in real "
           "time\n"
           "     [--data-dir DIR] [--seed N] [--screen WxH] [--clock ISO8601]\n"
           "  mergefront sim --level N [--army LIST] [--runs K] [--seed S] [--json]\n"
           "  mergefront save dump FILE                   print a save file as JSON\n"
           "  mergefront save write TYPE IN.json OUT      write a save file from JSON\n"
           "  mergefront --check-content                  validate every content file\n"
           "  mergefront --help | --version\n"
           "options:\n"
           "  --data-dir DIR    folder of the save files and preferences\n"
           "  --assets DIR      content folder (default: the one shipped with the build)\n"
           "  --seed N          seed of the shared random generators\n"
           "  --screen WxH      screen size in pixels (default 1080x1920; sides within 4:1)\n"
           "  --clock YYYY-MM-DDTHH:MM:SSZ  start the wall clock there (headless: it moves\n"
           "                    only with the steps run and the script's clock lines)\n"
           "script lines: wait S | until COND [TIMEOUT_S] | dump | expect KEY=VALUE | quit\n"
           "  (and the commands other parts of the game add; # starts a comment)\n"
           "exit codes: 0 done, 1 failed expect/until, 2 bad script line or bad option\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    std::set<std::string> seen;  // options given so far
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. The reference a
        // was bound before that and still names the option in messages.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // A folder's name: given, and not empty.
        auto folder = [&]() -> const std::string* {
            const std::string* v = value("a folder");
            // An empty string in dataDir or assetsDir stands for "not given", so an explicit empty
            // argument is refused here. When v is null, value() has already set the error.
            if (v && v->empty()) {
                error = a + " needs a folder";
                return nullptr;
            }
            return v;
        };
        // Only words starting with -- are recorded, so -h may be repeated.
        if (a.starts_with("--") && !seen.insert(a).second) {
            error = a + " is given twice";
            return std::nullopt;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--script") {
            const std::string* v = value("a file name or -");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--data-dir") {
            const std::string* v = folder();
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            const std::string* v = folder();
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            std::uint64_t seed = 0;
            if (!ParseU64(*v, seed)) {
                error = "--seed needs a non-negative integer, not \"" + *v + "\"";
                return std::nullopt;
            }
            // Being optional, the field tells --seed 0 from no seed at all.
            o.seed = seed;
        } else if (a == "--clock") {
            const std::string* v = value("YYYY-MM-DDTHH:MM:SSZ");
            if (!v) return std::nullopt;
            o.clockStart = HarnessClock::ParseIso(*v);
            if (!o.clockStart) {
                error = "--clock needs YYYY-MM-DDTHH:MM:SSZ, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--screen") {
            const std::string* v = value("WxH");
            if (!v) return std::nullopt;
            if (!ParseScreen(*v, o.screenWidth, o.screenHeight, error)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // The combinations are checked after the loop, so the order in which options were typed does
    // not matter.
    if (!o.script.empty() && !o.headless && !o.window) {
        error = "--script needs --headless (or --window)";
        return std::nullopt;
    }
    if (o.window && (o.headless || o.script.empty())) {
        error = "--window needs --script FILE|- and no --headless";
        return std::nullopt;
    }
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE|-";
        return std::nullopt;
    }
    if (o.checkContent && o.headless) {
        error = "--check-content cannot be combined with --headless";
        return std::nullopt;
    }
    return o;
}

bool AppOptions::CheckPaths(std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Checked first, so a bad assets folder fails before a data folder is created. The error_code
    // overloads report a file system error by returning false instead of throwing.
    if (!assetsDir.empty() && !fs::is_directory(assetsDir, ec)) {
        error = "--assets: \"" + assetsDir + "\" is not a folder";
        return false;
    }
    if (!dataDir.empty()) {
        // A missing folder is created with its missing parents. create_directories also returns
        // false when there was nothing to create, so only a set ec counts as failure.
        if (fs::exists(dataDir, ec)) {
            if (!fs::is_directory(dataDir, ec)) {
                error = "--data-dir: \"" + dataDir + "\" is not a folder";
                return false;
            }
        } else if (!fs::create_directories(dataDir, ec) && ec) {
            error = "--data-dir: \"" + dataDir + "\" cannot be made (" + ec.message() + ")";
            return false;
        }
    }
    return true;
}

}  // namespace mf

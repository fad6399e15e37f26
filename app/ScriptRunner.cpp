/*
 * Runs a script line by line against tables of named commands, dump keys and conditions. Run
 * checks and counts each line, RunLine splits it and calls the matching command, and the command's
 * Result becomes either "go on" or the exit code. The built-in `wait` and `until` move the game by
 * calling step_, while `expect` and `until` read the state through Lookup and Matches. Dump
 * functions are called afresh for each use, so values are never older than the line that asks for
 * them.
 */
#include "app/ScriptRunner.h"

#include "app/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>

namespace mf {

namespace {

constexpr double kDefaultUntilTimeout = 60.0;
// The longest a `wait` or `until` may run: a day of game time (over five million steps). A
// longer one would take hours of wall time, and past 2^63 steps the count no longer fits.
constexpr double kMaxSeconds = 86400.0;

// There is no quoting: white space always ends a word. The casts to unsigned char are needed
// because isspace is undefined for negative values, which bytes of non-ASCII text can be.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Tested only where a word starts, so `a#b` stays one word while `a #b` gives just `a`.
        if (i >= line.size() || line[i] == '#') break;  // a comment runs to the end of the line
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// A number of seconds in 0..kMaxSeconds, or the reason it is not one.
std::optional<double> ParseSeconds(std::string_view text, std::string& error) {
    double v = 0;
    const std::errc ec = ParseFloatText(text, v);
    // NaN needs its own test: it compares false with both limits and would otherwise reach the
    // rounding in FramesFor.
    if ((ec != std::errc{} && ec != std::errc::result_out_of_range) || std::isnan(v) || v < 0) {
        error = "\"" + std::string(text) + "\" is not a number of seconds";
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || v > kMaxSeconds) {
        char max[32];
        std::snprintf(max, sizeof max, "%g", kMaxSeconds);
        error = std::string(text) + " seconds is too long (at most " + max + ")";
        return std::nullopt;
    }
    return v;
}

// Whether a line is UTF-8 text: no NUL or other control bytes but tabs, and no broken sequence.
bool IsText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
            ++i;
            continue;
        }
        // The lead byte gives the length: c2 to df 2, e0 to ef 3, f0 to f4 4. Bytes 80 to c1
        // cannot start a sequence and give 0. A byte such as f5 falls through to 3 and is refused
        // by the c > 0xef test. The length test comes before the loop below, so that loop stays
        // inside the line.
        const std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (n == 0 || (n == 3 && c > 0xef) || i + n > line.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Words are joined by single spaces, so an expected value written with several spaces in a row is
// compared with just one between the words.
std::string Join(std::span<const std::string> words) {
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

}  // namespace

// The built-ins go in first, so a later registration under the same name replaces one. Several of
// them capture `this` and are tied to this object's address.
ScriptRunner::ScriptRunner(StepFn step, double stepSeconds)
    : step_(std::move(step)), stepSeconds_(stepSeconds) {
    RegisterBuiltins();
}

// A known name is replaced in place, which keeps names unique here and in commandNames_.
void ScriptRunner::RegisterCommand(std::string name, CommandFn fn, std::string usage) {
    for (auto& c : commands_)
        if (c.name == name) {
            c.fn = std::move(fn);
            c.usage = std::move(usage);
            return;
        }
    // Must come before the next line, which moves the name away.
    commandNames_.push_back(name);
    commands_.push_back({std::move(name), std::move(fn), std::move(usage)});
}

// Replacing a key keeps its place, so the order in the dump line does not change.
void ScriptRunner::RegisterDumpKey(std::string name, DumpFn fn) {
    for (auto& k : dumpKeys_)
        if (k.name == name) {
            k.fn = std::move(fn);
            return;
        }
    dumpKeys_.push_back({std::move(name), std::move(fn)});
}

void ScriptRunner::OnDumped(std::function<void()> fn) {
    dumped_.push_back(std::move(fn));
}

// Prefixes are unique too. They may overlap, and Evaluate then picks the longest match.
void ScriptRunner::RegisterCondition(std::string prefix, ConditionFn fn) {
    for (auto& c : conditions_)
        if (c.prefix == prefix) {
            c.fn = std::move(fn);
            return;
        }
    conditions_.push_back({std::move(prefix), std::move(fn)});
}

std::int64_t ScriptRunner::FramesFor(double seconds) const {
    return static_cast<std::int64_t>(std::llround(seconds / stepSeconds_));
}

void ScriptRunner::Step(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) step_();
}

void ScriptRunner::RegisterBuiltins() {
    RegisterCommand(
        "wait",
        [this](std::span<const std::string> args) {
            if (args.size() != 1) return Result::BadLine("wait takes one number of seconds");
            std::string error;
            auto s = ParseSeconds(args[0], error);
            if (!s) return Result::BadLine(error);
            Step(FramesFor(*s));
            return Result::Ok();
        },
        "wait S");

    RegisterCommand(
        "until",
        [this](std::span<const std::string> args) {
            if (args.empty() || args.size() > 2)
                return Result::BadLine("until takes a condition and an optional timeout");
            double timeout = kDefaultUntilTimeout;
            if (args.size() == 2) {
                std::string error;
                auto s = ParseSeconds(args[1], error);
                if (!s) return Result::BadLine(error);
                timeout = *s;
            }
            // Tested before any step, so a condition that already holds costs no game time, and a
            // timeout of 0 is a plain check.
            auto c = Evaluate(args[0]);
            if (!c) return Result::BadLine("\"" + args[0] + "\" is not a condition");
            const std::int64_t frames = FramesFor(timeout);
            // The test follows each step, so the state after the last allowed step still counts. A
            // registered condition may stop recognising its text while the game runs, hence the
            // repeated null check.
            for (std::int64_t i = 0; !c->holds && i < frames; ++i) {
                step_();
                c = Evaluate(args[0]);
                if (!c) return Result::BadLine("\"" + args[0] + "\" is not a condition");
            }
            if (c->holds) return Result::Ok();
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g", timeout);
            return Result::Failed("until " + args[0] + " timed out after " + secs +
                                  " s: " + c->now);
        },
        "until COND [TIMEOUT_S]");

    RegisterCommand(
        "dump",
        [this](std::span<const std::string> args) {
            if (!args.empty()) return Result::BadLine("dump takes no arguments");
            std::string line = DumpLine();
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed before the callbacks run, so a reader of stdout can have the line by the
            // time they act.
            std::fflush(stdout);
            for (const auto& fn : dumped_) fn();
            return Result::Ok();
        },
        "dump");

    RegisterCommand(
        "expect",
        [this](std::span<const std::string> args) {
            const std::string text = Join(args);
            // Splits at the first equals sign, so the value may contain more: `a=b=c` looks up a
            // and expects b=c.
            const auto eq = text.find('=');
            if (eq == std::string::npos || eq == 0)
                return Result::BadLine("expect takes KEY=VALUE");
            const std::string key = text.substr(0, eq);
            const std::string value = text.substr(eq + 1);
            // Only the part before the first dot must be registered. An unknown one is a mistake
            // in the script and gives exit code 2; a registered key whose path leads nowhere is a
            // failed expectation and gives 1.
            if (!FindDumpKey(key.substr(0, key.find('.'))))
                return Result::BadLine("\"" + key.substr(0, key.find('.')) +
                                       "\" is not a dump key");
            auto actual = Lookup(key);
            if (!actual) return Result::Failed("expect " + text + ": " + key + " is missing");
            if (!Matches(*actual, value))
                return Result::Failed("expect " + text + ": " + key + " is " + actual->dump() +
                                      ", expected " + value);
            return Result::Ok();
        },
        "expect KEY=VALUE");

    RegisterCommand(
        "quit",
        [](std::span<const std::string> args) {
            if (!args.empty()) return Result::BadLine("quit takes no arguments");
            return Result::Quit();
        },
        "quit");
}

// The pointer leads into dumpKeys_, so use it at once and do not keep it across a registration.
const ScriptRunner::DumpKey* ScriptRunner::FindDumpKey(std::string_view name) const {
    for (const auto& k : dumpKeys_)
        if (k.name == name) return &k;
    return nullptr;
}

// The outer object is put together by hand to keep the keys in registration order; a default
// nlohmann::json object would sort them.
std::string ScriptRunner::DumpLine() const {
    std::string line = "{";
    for (const auto& k : dumpKeys_) {
        nlohmann::json v = k.fn();
        if (v.is_null()) continue;
        // Longer than the opening brace means a key was already written, so skipped null values
        // leave no stray comma.
        if (line.size() > 1) line += ',';
        line += nlohmann::json(k.name).dump();
        line += ':';
        // Indent -1 keeps the value on one line, and the replace handler writes broken UTF-8 as
        // replacement characters where the default would throw.
        line += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '}';
    return line;
}

// Walks a dotted path: `hero.milestones.0` calls the function of hero, takes its member
// milestones, then element 0. Nothing is returned for an unknown key, a null top value, or a step
// that does not fit; a null found deeper down is returned as a value.
std::optional<nlohmann::json> ScriptRunner::Lookup(std::string_view path) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = path.find('.', start);
        parts.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    const DumpKey* key = FindDumpKey(parts[0]);
    if (!key) return std::nullopt;
    nlohmann::json v = key->fn();
    if (v.is_null()) return std::nullopt;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (v.is_object()) {
            auto it = v.find(p);
            if (it == v.end()) return std::nullopt;
            // The copy is made first because `it` points inside v, which the next line overwrites.
            nlohmann::json next = *it;
            v = std::move(next);
        } else if (v.is_array()) {
            std::size_t index = 0;
            auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), index);
            // The whole part must be a number within the array, so `1x`, `-1` and an index equal
            // to the size all count as missing.
            if (ec != std::errc{} || ptr != p.data() + p.size() || index >= v.size())
                return std::nullopt;
            nlohmann::json next = v[index];
            v = std::move(next);
        } else {
            return std::nullopt;
        }
    }
    return v;
}

// Compares by the kind of both sides. Expected text that is not JSON, such as PopupHero, must
// equal a string exactly and needs no quotes.
bool ScriptRunner::Matches(const nlohmann::json& actual, std::string_view expected) {
    nlohmann::json parsed = nlohmann::json::parse(expected, nullptr, false);
    if (parsed.is_discarded()) return actual.is_string() && actual.get<std::string>() == expected;
    if (actual.is_number() && parsed.is_number()) {
        const double a = actual.get<double>(), e = parsed.get<double>();
        // The tolerance grows with the expected value but never drops below 1e-6: expecting
        // 2000000 accepts a difference of 2, expecting 0.5 accepts 0.000001.
        return std::fabs(a - e) <= 1e-6 * std::max(1.0, std::fabs(e));
    }
    // Lets label text that looks like a number match: the string "12" equals an expected 12,
    // although that parsed as a number.
    if (actual.is_string() && !parsed.is_string()) return actual.get<std::string>() == expected;
    return actual == parsed;
}

// A registered prefix goes before the KEY=VALUE form, and the longest one wins: with `a` and `ab`
// registered, `abc` goes to `ab` with the rest `c`. Nothing means the text is no condition at all,
// which `until` reports as a bad line.
std::optional<ScriptRunner::Condition> ScriptRunner::Evaluate(std::string_view cond) const {
    const ConditionEntry* best = nullptr;
    for (const auto& c : conditions_)
        if (cond.starts_with(c.prefix) && (!best || c.prefix.size() > best->prefix.size()))
            best = &c;
    if (best) return best->fn(cond.substr(best->prefix.size()));
    const auto eq = cond.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    const std::string key(cond.substr(0, eq));
    if (!FindDumpKey(key.substr(0, key.find('.')))) return std::nullopt;
    const std::string_view value = cond.substr(eq + 1);
    auto actual = Lookup(key);
    // Missing is an answer, not an error, so `until hero.popup=PopupHero` can wait for a popup
    // that is not open yet.
    if (!actual) return Condition{false, key + " is missing"};
    return Condition{Matches(*actual, value), key + " is " + actual->dump()};
}

// Returns -1 to go on with the next line, also for blank and comment lines; otherwise the exit
// code: 0 for quit, 1 for a failed check, 2 for a line that cannot be run.
int ScriptRunner::RunLine(std::string_view line) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) return -1;
    const Command* command = nullptr;
    for (const auto& c : commands_)
        if (c.name == words[0]) command = &c;
    if (!command) {
        std::fprintf(stderr, "%s:%d: unknown command \"%s\"\n", source_.c_str(), lineNumber_,
                     words[0].c_str());
        return 2;
    }
    Result r = command->fn(std::span<const std::string>(words).subspan(1));
    switch (r.kind) {
        case Result::Kind::Ok:
            return -1;
        case Result::Kind::Quit:
            return 0;
        case Result::Kind::Failed:
            std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), lineNumber_, r.message.c_str());
            return 1;
        case Result::Kind::BadLine:
            std::fprintf(stderr, "%s:%d: %s%s%s\n", source_.c_str(), lineNumber_, r.message.c_str(),
                         command->usage.empty() ? "" : " (usage: ",
                         command->usage.empty() ? "" : (command->usage + ")").c_str());
            return 2;
    }
    return -1;
}

bool ScriptRunner::ReadFile(const std::string& path, std::string& text, std::string& error) {
    constexpr std::size_t kMaxScript = std::size_t(16) << 20;
    std::error_code ec;
    // On Linux fopen can open a folder for reading and only the read fails, so folders are refused
    // first. The error_code form does not throw; other problems with the path are left for fopen
    // to report.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    text.clear();
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked before appending, so text never grows past the limit; a script of exactly 16 MiB
        // still passes.
        if (text.size() + n > kMaxScript) {
            std::fclose(f);
            error = "larger than 16 MiB";
            return false;
        }
        text.append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    // Kept because fclose may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed) {
        error = std::strerror(err);
        return false;
    }
    return true;
}

int ScriptRunner::Run(std::istream& in, std::string_view sourceName) {
    source_ = std::string(sourceName);
    lineNumber_ = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber_;
        // Lets scripts with CRLF line ends run; it must come before IsText, which refuses a
        // carriage return as a control byte.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsText(line)) {
            std::fprintf(stderr, "%s:%d: not a line of text (a script is UTF-8 text)\n",
                         source_.c_str(), lineNumber_);
            return 2;
        }
        const int code = RunLine(line);
        if (code >= 0) return code;
    }
    // A read error ends the loop like the end of the file would; it must not pass for one.
    if (in.bad() || !in.eof()) {
        std::fprintf(stderr, "%s: cannot read the script past line %d\n", source_.c_str(),
                     lineNumber_);
        return 2;
    }
    return 0;
}

}  // namespace mf

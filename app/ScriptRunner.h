#pragma once

// Runs a harness script line by line against the game: `wait`, `until`, `dump`, `expect`, `quit`
// and whatever commands, dump keys and conditions other parts of the game register. stdout gets
// only the JSON lines of `dump`; messages go to stderr.
//
// Exit codes: 0 when the script ends (or at `quit`), 1 on a failed `expect` or `until`, 2 on a
// bad script line (unknown command, bad arguments).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mf {

class ScriptRunner {
public:
    // What a command reports back.
    struct Result {
        enum class Kind { Ok, Quit, Failed, BadLine };
        Kind kind = Kind::Ok;
        std::string message;

        static Result Ok() { return {}; }
        static Result Quit() { return {Kind::Quit, {}}; }
        // The game did not do what the script expected: exit 1.
        static Result Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
        // The line itself is wrong (arguments missing or malformed): exit 2.
        static Result BadLine(std::string why) { return {Kind::BadLine, std::move(why)}; }
    };

    // A condition of `until`: whether it holds now, and a description of the current state
    // for the timeout message ("state is Prepare").
    struct Condition {
        bool holds = false;
        std::string now;
    };

    // args are the words after the command name.
    using CommandFn = std::function<Result(std::span<const std::string> args)>;
    // The current value of a dump key; a null value leaves the key out of `dump`.
    using DumpFn = std::function<nlohmann::json()>;
    // Evaluates a condition; rest is the text after the prefix. nullopt: the text is malformed.
    using ConditionFn = std::function<std::optional<Condition>(std::string_view rest)>;
    // Advances the game by one fixed step.
    using StepFn = std::function<void()>;

    explicit ScriptRunner(StepFn step, double stepSeconds = 1.0 / 60.0);

    // A later registration of the same name replaces the earlier one.
    void RegisterCommand(std::string name, CommandFn fn, std::string usage = {});
    void RegisterDumpKey(std::string name, DumpFn fn);
    // Runs after every `dump` has printed (a key that reports "since the last dump" resets).
    void OnDumped(std::function<void()> fn);
    // COND starting with prefix (longest prefix wins). A COND that no prefix matches and has the
    // form KEY=VALUE compares the dump key, as `expect` does.
    void RegisterCondition(std::string prefix, ConditionFn fn);

    // Runs the script; returns the exit code. sourceName names it in messages.
    int Run(std::istream& in, std::string_view sourceName);
    // The whole text of a script file; false with the reason when it cannot be read (a read
    // error, or larger than any script: a device that never ends).
    static bool ReadFile(const std::string& path, std::string& text, std::string& error);
    // Runs one line (comments and blank lines are fine); -1 means go on.
    int RunLine(std::string_view line);

    // Steps the game `frames` fixed steps.
    void Step(std::int64_t frames);
    // Frames for `seconds` of simulation (rounded to the nearest step).
    std::int64_t FramesFor(double seconds) const;
    double stepSeconds() const { return stepSeconds_; }

    // The whole dump object, keys in registration order, as one line of JSON.
    std::string DumpLine() const;
    // The value at a dotted path ("prices.melee", "board.0.id"), or nullopt when it is missing.
    std::optional<nlohmann::json> Lookup(std::string_view path) const;
    // Whether a script VALUE matches a dumped value: numbers compare numerically, other JSON
    // compares as JSON, text that is not JSON compares with a string.
    static bool Matches(const nlohmann::json& actual, std::string_view expected);

    const std::vector<std::string>& commandNames() const { return commandNames_; }
    // Current line number while running (1-based).
    int lineNumber() const { return lineNumber_; }

private:
    struct Command {
        std::string name;
        CommandFn fn;
        std::string usage;
    };
    struct DumpKey {
        std::string name;
        DumpFn fn;
    };
    struct ConditionEntry {
        std::string prefix;
        ConditionFn fn;
    };

    void RegisterBuiltins();
    std::optional<Condition> Evaluate(std::string_view cond) const;
    const DumpKey* FindDumpKey(std::string_view name) const;

    StepFn step_;
    double stepSeconds_;
    std::vector<Command> commands_;
    std::vector<std::string> commandNames_;
    std::vector<DumpKey> dumpKeys_;
    std::vector<std::function<void()>> dumped_;
    std::vector<ConditionEntry> conditions_;
    std::string source_ = "script";
    int lineNumber_ = 0;
};

}  // namespace mf

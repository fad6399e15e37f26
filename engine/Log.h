// Logging: spdlog's default logger writes to stderr (stdout carries the harness's JSON). The
// calls below format with fmt and hand spdlog one finished line, so a file that logs compiles
// none of spdlog's templates (they cost seconds in every file that used them).
#pragma once

#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace mf {

class Log {
public:
    enum class Level { Debug, Info, Warn, Error };

    // level: "trace", "debug", "info", "warn", "error", "off" (unknown -> "info").
    static void Init(std::string_view level = "info");
    // Whether a line of this level would be written (its arguments are formatted only then).
    static bool Enabled(Level level);
    static void Write(Level level, std::string_view line);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... args) {
        Emit(Level::Debug, f, std::forward<A>(args)...);
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Emit(Level::Info, f, std::forward<A>(args)...);
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... args) {
        Emit(Level::Warn, f, std::forward<A>(args)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Emit(Level::Error, f, std::forward<A>(args)...);
    }

private:
    template <class... A>
    static void Emit(Level level, fmt::format_string<A...> f, A&&... args) {
        if (Enabled(level)) Write(level, fmt::vformat(f, fmt::make_format_args(args...)));
    }
};

}  // namespace mf

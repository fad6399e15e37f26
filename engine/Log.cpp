/*
 * Sets up spdlog's default logger and passes finished lines to it. Enabled and Write fetch that
 * logger on each call, so they use whatever Init installed last.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace mf {

namespace {
spdlog::level::level_enum ToSpd(Log::Level level) {
    switch (level) {
        case Log::Level::Debug:
            return spdlog::level::debug;
        case Log::Level::Info:
            return spdlog::level::info;
        case Log::Level::Warn:
            return spdlog::level::warn;
        case Log::Level::Error:
            break;
    }
    return spdlog::level::err;
}
}  // namespace

void Log::Init(std::string_view level) {
    auto logger = spdlog::stderr_color_mt("mf");
    spdlog::set_default_logger(logger);
    spdlog::level::level_enum lvl = spdlog::level::from_str(std::string(level));
    // from_str answers off for a name it does not know, so only a literal "off" may silence the
    // log; other unknown names become info.
    if (level != "off" && lvl == spdlog::level::off) lvl = spdlog::level::info;
    spdlog::set_level(lvl);
    spdlog::set_pattern("[%l] %v");
}

bool Log::Enabled(Level level) {
    return spdlog::default_logger_raw()->should_log(ToSpd(level));
}

void Log::Write(Level level, std::string_view line) {
    spdlog::default_logger_raw()->log(ToSpd(level), line);
}

}  // namespace mf

#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace mf {

void Log::Init(std::string_view level) {
    auto logger = spdlog::stderr_color_mt("mf");
    spdlog::set_default_logger(logger);
    spdlog::level::level_enum lvl = spdlog::level::from_str(std::string(level));
    if (level != "off" && lvl == spdlog::level::off) lvl = spdlog::level::info;
    spdlog::set_level(lvl);
    spdlog::set_pattern("[%l] %v");
}

}  // namespace mf

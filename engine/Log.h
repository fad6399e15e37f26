// Logging set-up: spdlog's default logger writes to stderr (stdout carries the harness's JSON).
#pragma once

#include <string_view>

namespace mf {

class Log {
public:
    // level: "trace", "debug", "info", "warn", "error", "off" (unknown -> "info").
    static void Init(std::string_view level = "info");
};

}  // namespace mf

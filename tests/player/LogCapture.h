#pragma once

// Collects the log lines written while it lives (the default logger is swapped for one that
// records), so tests can count what a failure logged.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace mf::test {

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000)) {
        previous_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }

    // "level message" lines.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out = sink_->last_formatted();
        for (auto& l : out)
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        return out;
    }
    // Lines at warning level or above.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& l : Lines())
            if (l.rfind("warning", 0) == 0 || l.rfind("error", 0) == 0 ||
                l.rfind("critical", 0) == 0)
                out.push_back(l);
        return out;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace mf::test

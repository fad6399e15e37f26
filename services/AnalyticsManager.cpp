/*
 * Turns game events into JSON lines appended to a file in the data folder. The named event methods
 * only shape their parameters and pass them to LogEvent, which adds time and user and hands the
 * line to Write; user properties take the same last step. Init opens the gate: before it, or after
 * a refusal, events are dropped, except that impressions arriving before the decision wait in a
 * queue.
 */
#include "services/AnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace mf {

namespace {
constexpr std::size_t kIdLength = 32;
// Impressions kept while analytics waits for consent.
constexpr std::size_t kMaxQueued = 256;

// Accepts exactly 32 hex digits in either case. The cast is needed because isxdigit is undefined
// for negative char values.
bool IsId(std::string_view s) {
    return s.size() == kIdLength && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}
}  // namespace

AnalyticsManager::AnalyticsManager(std::function<DataFolder*()> folder,
                                   std::function<std::int64_t()> nowMs, Options options)
    : folder_(std::move(folder)), nowMs_(std::move(nowMs)), options_(std::move(options)) {}

// Looked up on each use rather than stored, since the folder may not exist yet when this object is
// built.
DataFolder& AnalyticsManager::Folder() const {
    DataFolder* f = folder_ ? folder_() : nullptr;
    if (!f) throw std::logic_error("analytics started without a data folder");
    return *f;
}

std::string AnalyticsManager::LoadOrMakeId() {
    if (auto text = Folder().ReadText(options_.idFile)) {
        std::string id = *text;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (IsId(id)) return id;
        Log::Warn("analytics: the stored user id is not valid; a new one is made");
    }
    // A fresh random id per installation (not the game's seeded generator: two installs
    // started with the same seed must still differ).
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // The low four bits pick one digit, for example 43 & 15 = 11 gives 'b'; 32 digits make a
    // 128-bit id.
    for (std::size_t i = 0; i < kIdLength; ++i) id += kHex[device() & 15u];
    if (!Folder().WriteText(options_.idFile, id + "\n"))
        Log::Warn("analytics: the user id could not be stored; it lasts this run only");
    return id;
}

// The first decision stands. The id comes before `initialized_`, so when a missing folder throws,
// analytics stays off and Init can be called again. The flag must be set before the events below,
// or LogEvent would drop them. Queued impressions are written after "login" and carry the time of
// this call, not of their arrival.
void AnalyticsManager::Init(bool consented) {
    if (initialized_ || declined_) return;
    if (!consented) {
        declined_ = true;
        queue_.clear();
        Log::Info("analytics: the player declined; nothing is recorded");
        return;
    }
    userId_ = LoadOrMakeId();
    initialized_ = true;
    Log::Info("analytics: started for user {}", userId_);
    UserProperty("sign_up_method", options_.signUpMethod, "");
    LogEvent("login");
    std::vector<Params> queued = std::move(queue_);
    queue_.clear();
    for (const Params& p : queued) LogEvent(kImpressionEvent, p);
}

void AnalyticsManager::Write(const nlohmann::ordered_json& line) {
    const std::string text = line.dump() + "\n";
    const std::filesystem::path path = Folder().PathOf(options_.file);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Rotates before the line would pass the limit: with 1048576 bytes allowed, a file of 1048500
    // and a line of 100 start a new file. A file that does not exist yet sets `ec` and skips this.
    // If the rename fails, the line is still appended to the old file.
    if (!ec && size + text.size() > options_.maxBytes) {
        std::filesystem::rename(path, Folder().PathOf(options_.rotatedFile), ec);
        if (ec) Log::Warn("analytics: cannot rotate {}: {}", options_.file, ec.message());
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (!out) {
        // Every failure is counted, but only the first is logged. A failed line does not enter
        // `last_`.
        if (writeErrors_++ == 0) Log::Warn("analytics: cannot write {}", path.string());
        return;
    }
    last_.push_back(line.dump());
    while (last_.size() > options_.kept) last_.pop_front();
}

void AnalyticsManager::LogEvent(std::string_view name, const Params& params) {
    if (!initialized_) return;
    Log::Debug("analytics event {} {}", name, params.dump());
    nlohmann::ordered_json line;
    line["time"] = nowMs_ ? nowMs_() : 0;
    line["user"] = userId_;
    line["event"] = std::string(name);
    line["params"] = params;
    Write(line);
}

// The third argument, the location, is not written to the line.
void AnalyticsManager::UserProperty(std::string_view name, std::string_view value,
                                    std::string_view) {
    if (!initialized_) return;
    nlohmann::ordered_json line;
    line["time"] = nowMs_ ? nowMs_() : 0;
    line["user"] = userId_;
    line["property"] = std::string(name);
    line["value"] = std::string(value);
    Write(line);
}

void AnalyticsManager::rewarded_video_show(int level, AdLocation location) {
    LogEvent("rewarded_video_show", {{"level", level}, {"placement", AdLocationName(location)}});
}

void AnalyticsManager::Interstitial_show(int level, std::string_view placement) {
    LogEvent("Interstitial_show", {{"level", level}, {"placement", std::string(placement)}});
}

void AnalyticsManager::earn_virtual_currency(ItemID item, int value, std::string_view location) {
    LogEvent("earn_virtual_currency",
             {{"item_id", ToString(item)}, {"value", value}, {"placement", std::string(location)}});
}

void AnalyticsManager::spend_virtual_currency(ItemID item, int value, std::string_view location) {
    LogEvent("spend_virtual_currency",
             {{"item_id", ToString(item)}, {"value", value}, {"placement", std::string(location)}});
}

// Level and win count are written as strings here, so level 7 becomes "7", while level_start
// writes the number 7.
void AnalyticsManager::winrate(int level, std::string_view status, int firstWinCount) {
    LogEvent("winrate", {{"level", std::to_string(level)},
                         {"status", std::string(status)},
                         {"firstWinCount", std::to_string(firstWinCount)}});
}

void AnalyticsManager::tutorial_begin() {
    LogEvent("tutorial_begin");
}
void AnalyticsManager::tutorial_complete() {
    LogEvent("tutorial_complete");
}
void AnalyticsManager::level_start(int level) {
    LogEvent("level_start", {{"level", level}});
}
// This "time" is the duration in seconds inside "params", apart from the line's own "time" stamp
// in milliseconds.
void AnalyticsManager::level_win(int level, int seconds) {
    LogEvent("level_win", {{"level", level}, {"time", seconds}});
}
void AnalyticsManager::level_lose(int level, int seconds) {
    LogEvent("level_lose", {{"level", level}, {"time", seconds}});
}

void AnalyticsManager::ad_impression(const Params& params) {
    if (initialized_) {
        LogEvent(kImpressionEvent, params);
    } else if (!declined_ && queue_.size() < kMaxQueued) {
        queue_.push_back(params);
    }
}

}  // namespace mf

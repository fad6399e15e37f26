#pragma once

// The game's analytics, kept on this machine: every event and user property becomes one JSON
// line in a file of the data folder, rotated to a single older file at a size limit. Nothing
// is written, and no user id is made, until the player has agreed; a refusal keeps it off for
// the run. The user id is random per installation, never taken from the device. Advertisement
// impressions that arrive before the start are queued and written once it starts.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/AdLocation.h"
#include "services/IGameAnalytics.h"

namespace mf {

class DataFolder;

// Where the lines go, how large the file grows, how many the harness sees.
struct AnalyticsOptions {
    std::string file = "analytics.jsonl";
    std::string rotatedFile = "analytics.1.jsonl";
    std::string idFile = "analytics_id";
    std::size_t maxBytes = 1 << 20;
    std::size_t kept = 32;  // lines remembered for the harness
    std::string signUpMethod = "local";
};

class AnalyticsManager final : public IGameAnalytics {
public:
    using Params = nlohmann::ordered_json;  // parameters in the order they are given

    using Options = AnalyticsOptions;

    // `nowMs` is the wall clock (milliseconds since the epoch) stamped on each line. The folder
    // may be found later (the host makes it at boot); Init without one throws.
    AnalyticsManager(std::function<DataFolder*()> folder, std::function<std::int64_t()> nowMs,
                     Options options = {});
    AnalyticsManager(DataFolder& folder, std::function<std::int64_t()> nowMs, Options options = {})
        : AnalyticsManager([&folder] { return &folder; }, std::move(nowMs), std::move(options)) {}

    // Starts once per run when `consented`; a refusal leaves analytics off and drops the queue.
    void Init(bool consented);
    bool analyticsInitialized() const { return initialized_; }
    bool declined() const { return declined_; }
    const std::string& userId() const { return userId_; }

    void LogEvent(std::string_view name, const Params& params = Params::object());
    void UserProperty(std::string_view name, std::string_view value,
                      std::string_view location) override;

    void rewarded_video_show(int level, AdLocation location);
    void Interstitial_show(int level, std::string_view placement);
    void earn_virtual_currency(ItemID item, int value, std::string_view location) override;
    void spend_virtual_currency(ItemID item, int value, std::string_view location) override;
    void winrate(int level, std::string_view status, int firstWinCount);
    void tutorial_begin();
    void tutorial_complete();
    void level_start(int level);
    void level_win(int level, int seconds);
    void level_lose(int level, int seconds);
    void LevelStart(int level) override { level_start(level); }
    void TutorialBegin() override { tutorial_begin(); }
    void TutorialComplete() override { tutorial_complete(); }
    void LevelEnd(bool isWin, int level, int seconds) override {
        isWin ? level_win(level, seconds) : level_lose(level, seconds);
    }
    // An advertisement impression; queued while analytics has not started.
    void ad_impression(const Params& params);

    // The last lines written, oldest first.
    const std::deque<std::string>& lastEvents() const { return last_; }
    std::size_t queued() const { return queue_.size(); }
    // Lines that could not be written (a full disk, ...), each logged once.
    int writeErrors() const { return writeErrors_; }

    static constexpr const char* kImpressionEvent = "ad_Impression_local";

private:
    void Write(const nlohmann::ordered_json& line);
    std::string LoadOrMakeId();

    DataFolder& Folder() const;

    std::function<DataFolder*()> folder_;
    std::function<std::int64_t()> nowMs_;
    Options options_;
    bool initialized_ = false;
    bool declined_ = false;
    std::string userId_;
    std::vector<Params> queue_;
    std::deque<std::string> last_;
    int writeErrors_ = 0;
};

}  // namespace mf

#pragma once

// The game's remotely tuned values (interstitial pacing, feature switches, the app-open wait).
// The keys, their types, ranges and defaults are content (Managers/RemoteConfig); a JSON file
// in the data folder stands in for the remote service and overrides them. A fetch may run on a
// worker thread: it fills the fetched values first and only then raises `IsInit` and
// `FetchDone`, both atomic, and `FetchDone` is raised in every outcome (a missing, broken or
// unreadable file included), so nothing that polls it waits for ever.

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace mf {

class JsonReader;

class RemoteConfig {
public:
    using Value = std::variant<bool, int, float, std::string>;
    struct Key {
        std::string name;
        Value defaultValue;
        // Integer and float keys: the values accepted from an override.
        double min = -1e18, max = 1e18;
    };
    // Gives the override text, nothing when there is none; may throw.
    using Source = std::function<std::optional<std::string>()>;

    // The key table of content (AssetError on a bad table).
    static std::vector<Key> LoadKeys(const JsonReader& content);
    explicit RemoteConfig(std::vector<Key> keys = {});
    // The key table, when it is known only after construction (before any fetch).
    void SetKeys(std::vector<Key> keys);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Reads the override once: on a worker thread when `onWorker`, else before returning. A
    // second call while one runs, or after one finished, does nothing.
    void FetchDataAsync(Source source, bool onWorker);
    // Waits for a fetch running on the worker.
    void Join();

    std::atomic<bool> IsInit{false};
    std::atomic<bool> FetchDone{false};

    // The fetched value of `key` when the fetch was activated and holds one of that type, else
    // `fallback`.
    int GetIntValue(std::string_view key, int fallback) const;
    float GetFloatValue(std::string_view key, float fallback) const;
    bool GetBooleanValue(std::string_view key, bool fallback) const;
    std::string GetStringValue(std::string_view key, std::string fallback) const;

    // The default of a key of the table (a key the table lacks is a programming error).
    const Value& Default(std::string_view key) const;

    // Named lookups with the table's defaults.
    std::string GetVersion() const;
    std::string GetVersionDescription() const;
    bool GetForceUpdate() const;
    float GetTimeShowInter() const;
    int GetInterFromLevel() const;
    int WaitAOA() const;
    std::string GetAppID() const;
    bool GetShowSkill() const;
    bool GetShowBonusLevel() const;
    bool GetCheckInternet() const;
    bool isShowAOA(int playingLevel) const;

private:
    void Fetch(const Source& source);
    // Applies the override text to fetched_; false when the text is not a JSON object.
    bool Apply(std::string_view text);
    const Value* Fetched(std::string_view key) const;

    std::vector<Key> keys_;
    // Written only by the fetch, before IsInit is raised; read only after.
    std::map<std::string, Value, std::less<>> fetched_;
    std::thread worker_;
    std::atomic<bool> started_{false};
};

}  // namespace mf

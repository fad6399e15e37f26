/*
 * Holds typed settings whose built-in defaults can be overridden once by a JSON text. The keys
 * come first, through the constructor or SetKeys; FetchDataAsync then reads the source, on a
 * worker thread or in place, and Apply stores the values that fit their key. Until IsInit is set
 * the getters see no overrides and answer with defaults, so they can be called while the fetch is
 * still running. That flag is what hands fetched_ from the worker to the readers.
 */
#include "services/RemoteConfig.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace mf {

namespace {

// The numbers are positions in the Value variant, and Convert relies on the same order.
const char* TypeName(const RemoteConfig::Value& v) {
    switch (v.index()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        case 2:
            return "float";
        default:
            return "string";
    }
}

// The override's value as the key's type, or nothing (with the reason) when it does not fit.
std::optional<RemoteConfig::Value> Convert(const RemoteConfig::Key& key, const nlohmann::json& j,
                                           std::string& why) {
    // The type of the default decides what is accepted. An int key refuses 3.0, while a float key
    // takes 3 as well as 3.5.
    switch (key.defaultValue.index()) {
        case 0:
            if (j.is_boolean()) return RemoteConfig::Value(j.get<bool>());
            break;
        case 1:
            if (j.is_number_integer() || j.is_number_unsigned()) {
                // Compared as a double before the narrowing to int, so a value too large for the
                // key is refused and not wrapped. Both bounds are inclusive: with 0..10, 10 passes
                // and 11 does not.
                double d = j.get<double>();
                if (d < key.min || d > key.max) {
                    why = fmt::format("{} is outside {}..{}", j.dump(), key.min, key.max);
                    return std::nullopt;
                }
                return RemoteConfig::Value(int(j.get<std::int64_t>()));
            }
            break;
        case 2:
            if (j.is_number()) {
                double d = j.get<double>();
                // NaN compares false with both bounds and would slip through them, hence the
                // separate test.
                if (!std::isfinite(d) || d < key.min || d > key.max) {
                    why = fmt::format("{} is outside {}..{}", j.dump(), key.min, key.max);
                    return std::nullopt;
                }
                return RemoteConfig::Value(float(d));
            }
            break;
        default:
            if (j.is_string()) return RemoteConfig::Value(j.get<std::string>());
            break;
    }
    // Reached by the breaks above, when the JSON type does not match the key.
    why = fmt::format("{} is not a {}", j.dump(), TypeName(key.defaultValue));
    return std::nullopt;
}

}  // namespace

std::vector<RemoteConfig::Key> RemoteConfig::LoadKeys(const JsonReader& content) {
    std::vector<Key> keys;
    for (const JsonReader& k : content.Child("keys").Elements()) {
        Key key;
        key.name = k.Get<std::string>("key");
        // The typed read also fixes which alternative the variant holds, and so the type that
        // overrides and getters must match later.
        const std::string type = k.Get<std::string>("type");
        if (type == "bool")
            key.defaultValue = k.Get<bool>("default");
        else if (type == "int")
            key.defaultValue = k.Get<int>("default");
        else if (type == "float")
            key.defaultValue = k.Get<float>("default");
        else if (type == "string")
            key.defaultValue = k.Get<std::string>("default");
        else
            k.Child("type").Fail("type must be bool, int, float or string");
        // A missing bound keeps the one the Key starts with.
        key.min = k.Get("min", key.min);
        key.max = k.Get("max", key.max);
        if (key.min > key.max) k.Fail("min is above max");
        for (const Key& other : keys)
            if (other.name == key.name)
                k.Child("key").Fail("the key \"" + key.name + "\" is given twice");
        keys.push_back(std::move(key));
    }
    return keys;
}

RemoteConfig::RemoteConfig(std::vector<Key> keys) : keys_(std::move(keys)) {}

RemoteConfig::~RemoteConfig() {
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program.
    Join();
}

void RemoteConfig::SetKeys(std::vector<Key> keys) {
    // A running fetch reads keys_ without a lock, so the list must not change from then on.
    if (started_) throw std::logic_error("remote config keys set after the fetch started");
    keys_ = std::move(keys);
}

void RemoteConfig::Join() {
    if (worker_.joinable()) worker_.join();
}

void RemoteConfig::FetchDataAsync(Source source, bool onWorker) {
    // The exchange lets one call through even when two threads arrive together; later calls do
    // nothing, so an object fetches once in its life.
    if (started_.exchange(true)) return;
#ifdef __EMSCRIPTEN__
    onWorker = false;  // the browser build has no threads; the local fetch is quick anyway
#endif
    if (onWorker)
        worker_ = std::thread([this, source = std::move(source)] { Fetch(source); });
    else
        Fetch(source);
}

void RemoteConfig::Fetch(const Source& source) {
    bool activated = false;
    try {
        // An empty source and a source that returns nothing both mean that there is no override.
        std::optional<std::string> text = source ? source() : std::nullopt;
        if (!text) {
            // Nothing overridden: the fetch succeeded with the defaults.
            Log::Info("Fetch completed successfully! (no override file)");
            activated = true;
        } else if (Apply(*text)) {
            Log::Info("Fetch completed successfully!");
            activated = true;
        } else {
            Log::Warn(
                "Fetch failed for unknown reason: the override is not a JSON object; the defaults "
                "stay");
        }
    } catch (const std::exception& e) {
        // Apply may have stored some values before the exception; they are dropped so that a
        // failed fetch leaves none behind.
        fetched_.clear();
        Log::Warn("Fetch encountered an error: {}; the defaults stay", e.what());
    }
    if (activated) {
        Log::Info("Remote data loaded and ready ({} values overridden)", fetched_.size());
        // The release pairs with the acquire in Fetched: a reader that sees true also sees the
        // finished map. fetched_ must not be changed after this point.
        IsInit.store(true, std::memory_order_release);
    }
    // Set after a failure too, so it means the fetch has ended, while IsInit means its result
    // counts.
    FetchDone.store(true, std::memory_order_release);
}

bool RemoteConfig::Apply(std::string_view text) {
    // With exceptions switched off, broken JSON comes back as a discarded value and ends in the
    // false below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (const auto& [name, value] : doc.items()) {
        const Key* key = nullptr;
        for (const Key& k : keys_)
            if (k.name == name) key = &k;
        if (!key) {
            Log::Warn("remote config: unknown key \"{}\" ignored", name);
            continue;
        }
        std::string why;
        // Each value is judged alone: one that does not fit is logged and skipped, and the others
        // still apply.
        if (auto v = Convert(*key, value, why))
            fetched_[name] = std::move(*v);
        else
            Log::Warn("remote config: \"{}\": {}; the default stays", name, why);
    }
    return true;
}

const RemoteConfig::Value* RemoteConfig::Fetched(std::string_view key) const {
    if (!IsInit.load(std::memory_order_acquire)) return nullptr;
    auto it = fetched_.find(key);
    // The pointer leads into fetched_ and stays good because the map no longer changes once IsInit
    // is set.
    return it == fetched_.end() ? nullptr : &it->second;
}

int RemoteConfig::GetIntValue(std::string_view key, int fallback) const {
    const Value* v = Fetched(key);
    // An override of another type counts as absent, so asking for a key with the wrong getter
    // gives the fallback.
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}
float RemoteConfig::GetFloatValue(std::string_view key, float fallback) const {
    const Value* v = Fetched(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}
bool RemoteConfig::GetBooleanValue(std::string_view key, bool fallback) const {
    const Value* v = Fetched(key);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}
std::string RemoteConfig::GetStringValue(std::string_view key, std::string fallback) const {
    const Value* v = Fetched(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

const RemoteConfig::Value& RemoteConfig::Default(std::string_view key) const {
    for (const Key& k : keys_)
        if (k.name == key) return k.defaultValue;
    // A key missing from the list is a programming error, not a content value to fall back from.
    throw std::logic_error("remote config has no key \"" + std::string(key) + "\"");
}

namespace {
template <class T>
T DefaultAs(const RemoteConfig& rc, std::string_view key) {
    const RemoteConfig::Value& v = rc.Default(key);
    if (!std::holds_alternative<T>(v))
        throw std::logic_error("remote config key \"" + std::string(key) + "\" has another type");
    return std::get<T>(v);
}
}  // namespace

std::string RemoteConfig::GetVersion() const {
    // The default is looked up before the call, even when an override exists, so each named getter
    // throws if its key is not declared with the type it asks for.
    return GetStringValue("android_version", DefaultAs<std::string>(*this, "android_version"));
}
std::string RemoteConfig::GetVersionDescription() const {
    return GetStringValue("android_version_description",
                          DefaultAs<std::string>(*this, "android_version_description"));
}
bool RemoteConfig::GetForceUpdate() const {
    return GetBooleanValue("android_force_update", DefaultAs<bool>(*this, "android_force_update"));
}
float RemoteConfig::GetTimeShowInter() const {
    // The key is declared as an int and widened here; declaring it as a float would make DefaultAs
    // throw.
    return float(GetIntValue("time_show_inter", DefaultAs<int>(*this, "time_show_inter")));
}
int RemoteConfig::GetInterFromLevel() const {
    return GetIntValue("level_show_inter", DefaultAs<int>(*this, "level_show_inter"));
}
int RemoteConfig::WaitAOA() const {
    return GetIntValue("wait_aoa", DefaultAs<int>(*this, "wait_aoa"));
}
std::string RemoteConfig::GetAppID() const {
    return GetStringValue("app_id_android", DefaultAs<std::string>(*this, "app_id_android"));
}
bool RemoteConfig::GetShowSkill() const {
    return GetBooleanValue("show_skill", DefaultAs<bool>(*this, "show_skill"));
}
bool RemoteConfig::GetShowBonusLevel() const {
    return GetBooleanValue("show_bonus_level", DefaultAs<bool>(*this, "show_bonus_level"));
}
bool RemoteConfig::GetCheckInternet() const {
    return GetBooleanValue("check_internet", DefaultAs<bool>(*this, "check_internet"));
}
bool RemoteConfig::isShowAOA(int playingLevel) const {
    // The threshold itself counts: with a value of 3, level 2 gives false and level 3 true.
    return playingLevel >= GetIntValue("show_aoa_level", DefaultAs<int>(*this, "show_aoa_level"));
}

}  // namespace mf

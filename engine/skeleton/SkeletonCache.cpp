/*
 * Keeps one process-wide map of parsed skeletons behind a mutex. Load returns a stored entry or
 * reads and parses the asset, and TryLoad wraps it to turn exceptions into null. A failure stores
 * no data, so a later call tries again, but its key is remembered to log only once.
 */
#include "engine/skeleton/SkeletonCache.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/AssetLoader.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mf {

namespace {
struct CacheState {
    std::mutex mutex;
    std::map<std::string, SkeletonDataPtr, std::less<>> entries;
    std::set<std::string, std::less<>> reported;
};
CacheState& State() {
    static CacheState s;
    return s;
}
}  // namespace

SkeletonDataPtr SkeletonCache::Load(std::string_view key) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.entries.find(key);
        if (it != s.entries.end()) return it->second;
    }
    // Reading and parsing run without the lock, so two threads may both do it; emplace keeps the
    // first result and both return that one.
    JsonReader r = AssetLoader::Load(key);
    SkeletonDataPtr data = SkeletonJson::Parse(r.json(), r.file());
    std::lock_guard lock(s.mutex);
    return s.entries.emplace(std::string(key), data).first->second;
}

SkeletonDataPtr SkeletonCache::TryLoad(std::string_view key) {
    try {
        return Load(key);
    } catch (const std::exception& e) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.reported.emplace(key).second) Log::Error("{}", e.what());
        return nullptr;
    }
}

// Unlike Load, replaces an entry that already exists.
void SkeletonCache::Put(std::string key, SkeletonDataPtr data) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.entries[std::move(key)] = std::move(data);
}

void SkeletonCache::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    // Lets a key that failed before be logged again.
    s.reported.clear();
}

}  // namespace mf

/*
 * Keeps the builders, the active and persistent scenes and the name of a queued load in static
 * state. LoadScene only records a name; ApplyPendingLoad later swaps the scenes.
 */
#include "engine/SceneManager.h"

#include <stdexcept>

#include "engine/Log.h"

namespace mf {

void SceneManager::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return builders_.find(name) != builders_.end();
}

// An unknown name leaves an earlier queued load in place.
bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("no scene named \"{}\"", name);
        return false;
    }
    pending_ = std::string(name);
    return true;
}

void SceneManager::ApplyPendingLoad(const std::function<void()>& onUnloaded) {
    if (!onUnloaded)
        throw std::invalid_argument(
            "SceneManager::ApplyPendingLoad: no step to run between unloading and loading");
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    // Cleared before any callback runs, so a LoadScene made by an OnDestroy or by the builder is
    // kept for the next call.
    pending_.clear();
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    active_.reset();  // unload first: OnDestroy of the old scene runs before the new one wakes
    onUnloaded();
    active_ = std::make_unique<Scene>(name);
    // active_ is already set, so Scene::current() can find the new scene while it is being built.
    it->second(*active_);
}

const std::string& SceneManager::activeSceneName() {
    static const std::string none;
    return active_ ? active_->name() : none;
}

Scene& SceneManager::persistent() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    return *persistent_;
}

void SceneManager::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    Scene& p = persistent();
    if (&root->scene() == &p) return;
    root->scene().MoveGameObjectTo(root, p);
}

void SceneManager::Reset() {
    pending_.clear();
    // The active scene goes first, so its OnDestroy callbacks can still reach the persistent one.
    active_.reset();
    persistent_.reset();
    builders_.clear();
}

}  // namespace mf

// Loads scenes by name: a registered builder fills a fresh Scene. LoadScene takes effect at the
// end of the current step (the old scene is unloaded, with OnDisable/OnDestroy, then the new one
// is built). Objects kept across loads live in the persistent scene, stepped before the
// active one. Whoever applies a queued load hands over what runs between the unload and the
// build (the host commits the saves there); there is no default.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Scene.h"

namespace mf {

class Scene;
class GameObject;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Queues a load (the last call of a step wins). False for an unknown name (logged).
    static bool LoadScene(std::string_view name);
    bool static isLoading() { return !pending_.empty(); }
    // Performs the queued load now (Engine calls it after each step). `onUnloaded` runs between
    // unloading the old scene and building the new one (the host commits the saves there, so
    // what the old scene changed, its OnDestroy included, is on the disk first); an empty one
    // throws std::invalid_argument before anything is unloaded.
    static void ApplyPendingLoad(const std::function<void()>& onUnloaded);

    static Scene* active() { return active_.get(); }
    static const std::string& activeSceneName();
    static Scene& persistent();
    // Moves a root object into the persistent scene.
    static void DontDestroyOnLoad(GameObject* root);

    // Unloads everything and forgets the builders (tests, shutdown).
    static void Reset();

private:
    static inline std::map<std::string, Builder, std::less<>> builders_;
    static inline std::unique_ptr<Scene> active_;
    static inline std::unique_ptr<Scene> persistent_;
    static inline std::string pending_;
};

}  // namespace mf

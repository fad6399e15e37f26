/*
 * Carries one scene's objects through creation, activation, Start, the frame, destruction and
 * moves to another scene. Each object and each listed updater stores its own slot number, so
 * removal can put a null hole there at once, and CompactLists later closes the holes and renumbers
 * what is left. Callbacks may change the scene while a list is being walked, which is why removal
 * leaves holes and the destroy queues are swapped out before they are walked. Delayed destruction
 * marks and queues first, then FlushDestroyed runs the callbacks and frees; Unload and
 * DestroyImmediate go straight to DestroyNow.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Collider2D.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

namespace mf {

namespace {
std::vector<Scene*>& AliveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
// Null outside RunFrame; a nested frame puts the outer scene back when it ends.
Scene* g_running = nullptr;

// Lists a parent before its children. DestroyNow walks the result backwards to free children
// first, and MoveGameObjectTo carries the order over to the destination.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

Scene::Scene(std::string name)
    : name_(std::move(name)),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld2D>()) {
    AliveScenes().push_back(this);
}

// Unload runs first because OnDestroy callbacks may still use the members and look this scene up
// through current(). Only then is the scene taken out of the places current() reads, so it cannot
// be returned after it is freed.
Scene::~Scene() {
    Unload();
    auto& alive = AliveScenes();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
    if (g_running == this) g_running = nullptr;
}

Scene* Scene::current() {
    if (g_running) return g_running;
    if (Scene* a = SceneManager::active()) return a;
    auto& alive = AliveScenes();
    return alive.empty() ? nullptr : alive.back();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this) {
        Log::Warn("'{}': parent '{}' belongs to another scene; made a root", name,
                  parent->gameObject().name());
        parent = nullptr;
    }
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    // One index serves both objects_ and owned_, so the two must grow, shrink and be reordered
    // together.
    raw->sceneIndex_ = static_cast<uint32_t>(objects_.size());
    owned_.push_back(std::move(go));
    objects_.push_back(raw);
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    }
    raw->activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy() : true;
    return raw;
}

// The stored positions let DropFromUpdaters clear a slot without searching. They are overwritten
// here, so a component that is already listed must be dropped first, as MoveGameObjectTo does.
void Scene::RegisterComponent(Component* c) {
    if (c->hasUpdate_) {
        c->updateIndex_ = static_cast<uint32_t>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->hasLateUpdate_) {
        c->lateUpdateIndex_ = static_cast<uint32_t>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
    if (auto* col = dynamic_cast<Collider2D*>(c)) physics_->Add(col);
    if (auto* body = dynamic_cast<Rigidbody2D*>(c)) physics_->Add(body);
}

// UINT32_MAX means not listed, which makes a second call harmless. Erasing the slot would shift
// the later components and falsify their stored indices, so it becomes a hole. Both lists share
// one count: a component with Update and LateUpdate adds 2.
void Scene::DropFromUpdaters(Component* c) {
    if (c->updateIndex_ != UINT32_MAX) {
        updaters_[c->updateIndex_] = nullptr;
        c->updateIndex_ = UINT32_MAX;
        ++updaterHoles_;
    }
    if (c->lateUpdateIndex_ != UINT32_MAX) {
        lateUpdaters_[c->lateUpdateIndex_] = nullptr;
        c->lateUpdateIndex_ = UINT32_MAX;
        ++updaterHoles_;
    }
}

void Scene::UnregisterComponent(Component* c) {
    DropFromUpdaters(c);
    if (c->inStartQueue_) {
        // Nulled and not erased, because RunStarts may be walking this queue by index while a
        // Start destroys the component.
        std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
        c->inStartQueue_ = false;
    }
    routines_.StopAll(*c);
    tweens_->Kill(*c, false, false);
    if (auto* col = dynamic_cast<Collider2D*>(c)) physics_->Remove(col);
    if (auto* body = dynamic_cast<Rigidbody2D*>(c)) physics_->Remove(body);
}

// enabledCalled_ pairs the callbacks: OnEnable cannot run twice without an OnDisable between. It
// is set before the callback, so a nested call returns at once. Start is queued only while the
// component has never started, so enabling it again later runs OnEnable alone.
void Scene::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (!c.started_ && !c.inStartQueue_) {
        startQueue_.push_back(&c);
        c.inStartQueue_ = true;
    }
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

// Works in two passes: first the new state is written through the whole subtree, then the
// callbacks run, so each callback already sees the final flags of its relatives. The list of
// changed objects comes from a deque, whose growth at the end leaves references valid; a nested
// call can add a level without moving the list in use here.
void Scene::PropagateActive(GameObject& root, bool parentActive) {
    if (activeScratch_.size() <= activeDepth_) activeScratch_.emplace_back();
    std::vector<GameObject*>& changed = activeScratch_[activeDepth_];
    changed.clear();
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(activeDepth_);
    struct Walk {
        static void Run(GameObject& g, bool parentActive, std::vector<GameObject*>& out) {
            bool now = parentActive && g.activeSelf_;
            // An unchanged object ends the walk, since its children depend on it alone. Activating
            // a parent whose child has activeSelf_ false gives false again for the child, so
            // nothing below it is touched.
            if (now == g.activeInHierarchy_) return;
            g.activeInHierarchy_ = now;
            out.push_back(&g);
            for (Transform* child : g.transform_.children()) Run(child->gameObject(), now, out);
        }
    };
    Walk::Run(root, parentActive, changed);
    for (GameObject* g : changed) {
        if (g->activeInHierarchy_) {
            if (g->destroyed_) continue;
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->destroyed_) continue;
                if (!c->awakened_) {
                    c->awakened_ = true;
                    c->Awake();
                }
                // Checked again after Awake, which may have deactivated the object, disabled the
                // component or destroyed it.
                if (g->activeInHierarchy_ && c->enabled_ && !c->destroyed_) EnableComponent(*c);
            }
        } else {
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                DisableComponent(*c);
                routines_.StopAll(*c);
            }
        }
    }
}

// The size is read on each pass, so a component enabled by another's Start gets its own Start in
// the same run. One that is inactive when its turn comes leaves the queue unstarted, and
// EnableComponent queues it again later.
void Scene::RunStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->inStartQueue_ = false;
        startQueue_[i] = nullptr;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

// Flags the whole subtree but queues only its top, because DestroyNow collects the children again.
// An object with two children gives three flags and one queue entry.
void Scene::MarkDestroyed(GameObject& go) {
    std::vector<GameObject*> nodes;
    CollectSubtree(go, nodes);
    for (GameObject* g : nodes) {
        g->destroyed_ = true;
        for (auto& c : g->components_) routines_.StopAll(*c);
        tweens_->Kill(*g, true, false);
    }
    destroyQueue_.push_back(Ref<GameObject>(&go));
}

// The component stays in its object until FlushDestroyed, which also runs its OnDisable and
// OnDestroy. Until then destroyed_ keeps PropagateActive from waking it.
void Scene::QueueDestroy(Component* c) {
    c->destroyed_ = true;
    routines_.StopAll(*c);
    tweens_->Kill(*c, false, false);
    componentDestroyQueue_.push_back(Ref<Component>(c));
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& g = *c.gameObject_;
    DisableComponent(c);
    if (c.awakened_) c.OnDestroy();
    // Must come before the erase below, which frees the component: the updater lists, start queue
    // and physics hold raw pointers to it.
    UnregisterComponent(&c);
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

// Runs in stages: detach and flag the subtree, run the callbacks, then free. No object of the
// subtree is freed until all have had OnDisable and OnDestroy, so these callbacks can still reach
// each other. OnDestroy is skipped for a component that never woke, and destroyedCalled_ keeps it
// from running twice.
void Scene::DestroyNow(GameObject& go) {
    std::vector<GameObject*> nodes;
    CollectSubtree(go, nodes);
    go.transform_.DetachFromParent();
    for (GameObject* g : nodes) g->destroyed_ = true;
    for (GameObject* g : nodes) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            routines_.StopAll(*c);
            DisableComponent(*c);
            if (c->awakened_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
        }
    }
    // Backwards, so children are freed before the parent that lists them.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) UnregisterComponent(c.get());
        tweens_->Kill(*g, true, false);
        uint32_t idx = g->sceneIndex_;
        objects_[idx] = nullptr;
        ++objectHoles_;
        owned_[idx].reset();
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || &object->scene() != this) return;
    DestroyNow(*object);
    CompactLists();
}

void Scene::FlushDestroyed() {
    // Repeats because an OnDestroy may queue more destruction. Swapping each queue into a local
    // list lets those additions go to the emptied member without disturbing the loop.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (const auto& ref : comps) {
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (const auto& ref : objs) {
            if (GameObject* g = ref.Get()) DestroyNow(*g);
        }
    }
    CompactLists();
}

// Slides the live entries down in order and renumbers them. With slots A, null, C, the third entry
// moves to slot 1, its index becomes 1 and the list shrinks to 2.
void Scene::CompactLists() {
    if (objectHoles_ > 0) {
        size_t j = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            objects_[j] = objects_[i];
            if (j != i) owned_[j] = std::move(owned_[i]);
            objects_[j]->sceneIndex_ = static_cast<uint32_t>(j);
            ++j;
        }
        objects_.resize(j);
        owned_.resize(j);
        objectHoles_ = 0;
    }
    if (updaterHoles_ > 0) {
        auto compact = [](std::vector<Component*>& list, uint32_t Component::*index) {
            size_t j = 0;
            for (Component* c : list) {
                if (!c) continue;
                c->*index = static_cast<uint32_t>(j);
                list[j++] = c;
            }
            list.resize(j);
        };
        compact(updaters_, &Component::updateIndex_);
        compact(lateUpdaters_, &Component::lateUpdateIndex_);
        updaterHoles_ = 0;
    }
}

// The guard restores the state even when a callback throws.
void Scene::RunFrame() {
    struct Guard {
        Scene* previous;
        Scene* self;
        ~Guard() {
            g_running = previous;
            self->inFrame_ = false;
        }
    } guard{g_running, this};
    g_running = this;
    inFrame_ = true;

    RunStarts();
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        // A component enabled during the frame has not had its Start yet and is passed over until
        // RunStarts reaches it.
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    routines_.Tick();
    tweens_->Tick();
    physics_->Step(Time::deltaTime());
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    FlushDestroyed();
    ++framesRun_;
}

void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;
    routines_.StopEverything();
    tweens_->KillAll();
    // An OnDestroy may create new objects, so rounds repeat until no root is left. The limit of 16
    // stops callbacks that keep creating them from looping forever.
    for (int round = 0; round < 16; ++round) {
        std::vector<GameObject*> roots = GetRootGameObjects();
        // GetRootGameObjects leaves out objects already marked destroyed; they are added here so
        // that they get their callbacks too.
        for (GameObject* g : objects_) {
            if (g && g->destroyed_ && !g->parent() &&
                std::find(roots.begin(), roots.end(), g) == roots.end())
                roots.push_back(g);
        }
        if (roots.empty()) break;
        for (GameObject* r : roots) DestroyNow(*r);
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        CompactLists();
        routines_.StopEverything();
    }
    tweens_->KillAll();
    startQueue_.clear();
    unloading_ = false;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : objects_) {
        if (g && !g->destroyed_ && !g->parent()) out.push_back(g);
    }
    return out;
}

// Returns the first match in list order.
GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* g : objects_) {
        if (g && !g->destroyed_ && g->activeInHierarchy_ && g->name_ == name) return g;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (GameObject* g : objects_) {
        if (g && !g->destroyed_ && g->activeInHierarchy_ && g->tag_ == tag) return g;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : objects_) {
        if (g && !g->destroyed_ && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
    }
    return out;
}

// With no owner, stopping a component's routines does not end it; Unload does.
RoutineHandle Scene::StartRoutine(Routine routine) {
    return routines_.Start(std::move(routine), nullptr);
}

// No enable or disable callbacks run here. A Start still waiting moves along: the old queue entry
// is nulled, the component joins the destination's queue, and inStartQueue_ stays true throughout.
void Scene::MoveGameObjectTo(GameObject* root, Scene& destination) {
    if (!root || &root->scene() != this || &destination == this) return;
    if (root->parent()) {
        Log::Warn("'{}' is not a root object; it stays in its scene", root->name());
        return;
    }
    std::vector<GameObject*> nodes;
    CollectSubtree(*root, nodes);
    for (GameObject* g : nodes) {
        uint32_t idx = g->sceneIndex_;
        std::unique_ptr<GameObject> owned = std::move(owned_[idx]);
        objects_[idx] = nullptr;
        ++objectHoles_;
        g->scene_ = &destination;
        g->sceneIndex_ = static_cast<uint32_t>(destination.objects_.size());
        destination.objects_.push_back(g);
        destination.owned_.push_back(std::move(owned));
        tweens_->MoveTweensOf(*g, destination.tweens());
        for (auto& cp : g->components_) {
            Component* c = cp.get();
            bool queued = c->inStartQueue_;
            routines_.MoveOwnedTo(*c, destination.routines_);
            DropFromUpdaters(c);
            if (queued) {
                std::replace(startQueue_.begin(), startQueue_.end(), c,
                             static_cast<Component*>(nullptr));
                destination.startQueue_.push_back(c);
            }
            if (auto* col = dynamic_cast<Collider2D*>(c)) physics_->Remove(col);
            if (auto* body = dynamic_cast<Rigidbody2D*>(c)) physics_->Remove(body);
            destination.RegisterComponent(c);
        }
    }
    CompactLists();
}

}  // namespace mf

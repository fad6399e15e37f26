/*
 * Adds recycling and lookup by ItemID to the template registry. Its arrays run parallel to
 * templates_, so one index reaches a template, its free copies and its cached component facts.
 * Spawn and EmitIndex take a copy through TakeFromPool, and ReturnToPool puts it back under the
 * index stamped on it when it was made. Because templates can be added later, the spawning paths
 * call EnsureSized before they touch those arrays.
 */
#include "core/ContentPoolable.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace mf {

ContentPoolable::~ContentPoolable() = default;

void ContentPoolable::EnsureSized() {
    if (pools_.size() == templates_.size()) return;
    // Growing keeps the lists already there, so copies waiting in the pools survive when templates
    // are added.
    pools_.resize(templates_.size());
    poolableOf_.resize(templates_.size(), nullptr);
    plainItem_.resize(templates_.size(), false);
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        const TemplateData& t = *templates_[i];
        poolableOf_[i] = t.object->GetComponent<ILiveContentPoolable>();
        // All three lookups must give the same object, because EmitIndex relies on this flag for
        // its static_cast to Item.
        plainItem_[i] = poolableOf_[i] && t.live == poolableOf_[i] &&
                        t.object->GetComponent<mf::Item>() == poolableOf_[i];
    }
}

void ContentPoolable::Initialize() {
    // The base call comes first because it removes destroyed templates from cItems, and the loop
    // below dereferences every entry.
    Content::Initialize();
    EnsureSized();
    byId_.clear();
    for (const Item& e : cItems) {
        const mf::Item* item = e.item->GetComponent<mf::Item>();
        auto index = templateIndex_.find(e.item);
        // emplace keeps the first template of an id; later ones with the same id are not reachable
        // by it.
        if (item && index != templateIndex_.end()) byId_.emplace(ToInt(item->id), index->second);
    }
}

void ContentPoolable::Update() {
    ILiveContentPoolable::TickAutoKill(Time::time());
}

GameObject* ContentPoolable::Spawn(GameObject* refObj) {
    auto it = templateIndex_.find(refObj);
    if (it == templateIndex_.end()) {
        LogWrongReference();
        return nullptr;
    }
    EnsureSized();
    const std::size_t index = it->second;
    if (!poolableOf_[index]) return Content::Spawn(refObj);
    return &TakeFromPool(index)->gameObject();
}

ILiveContentPoolable* ContentPoolable::TakeFromPool(std::size_t index) {
    auto& pool = pools_[index];
    // The copy returned last is reused first. It is marked as out of the pool and activated before
    // OnSpawn, so OnSpawn runs on an active object.
    if (!pool.empty()) {
        ILiveContentPoolable* p = pool.back();
        pool.pop_back();
        p->inPool_ = false;
        p->gameObject().SetActive(true);
        p->OnSpawn();
        return p;
    }
    GameObject* go = Instantiate(*templates_[index]);
    auto* p = go->GetComponent<ILiveContentPoolable>();
    // The registry and index are set once, when the copy is made, and stay valid through every
    // reuse; ReturnToPool needs the index to find the right pool.
    p->registry_ = this;
    p->templateIndex_ = static_cast<std::uint32_t>(index);
    p->OnSpawn();
    return p;
}

mf::Item* ContentPoolable::EmitIndex(std::size_t index) {
    EnsureSized();
    const TemplateData& t = *templates_[index];
    // Templates whose components are not one and the same take the general path, which looks up
    // each component by type.
    if (!plainItem_[index]) return EmitFrom<mf::Item>(t.object);
    // The instance's poolable component is its Item and its live component, as on the template.
    ILiveContentPoolable* p = TakeFromPool(index);
    GameObject& go = p->gameObject();
    // A recycled copy may have been renamed while it was in use, so the template's name is
    // restored.
    if (go.name() != t.object->name()) go.SetName(t.object->name());
    p->original = t.live;
    ILiveContent::Add(p);
    return static_cast<mf::Item*>(p);
}

void ContentPoolable::ReturnToPool(ILiveContentPoolable* instance) {
    GameObject& go = instance->gameObject();
    // A destroyed object must not enter the pool, or a later spawn would hand it out.
    if (go.isDestroyed()) return;
    instance->inPool_ = true;
    go.SetActive(false);
    pools_[instance->templateIndex_].push_back(instance);
    instance->OnDespawn();
}

// Takes a waiting instance out of its pool, so that TakeFromPool cannot return it any more.
void ContentPoolable::ForgetPooled(ILiveContentPoolable* instance) {
    if (instance->templateIndex_ < pools_.size())
        std::erase(pools_[instance->templateIndex_], instance);
}

mf::Item* ContentPoolable::Emit(ItemID id) {
    if (!Ready()) return nullptr;
    // A pooling registry answers from its id table; a plain one searches its templates in order.
    // An unknown id in either case ends at the log below.
    if (ContentPoolable* self = main->AsPoolable()) {
        auto it = self->byId_.find(ToInt(id));
        if (it != self->byId_.end()) return self->EmitIndex(it->second);
    } else if (GameObject* tmpl = GetTemplate(id)) {
        return main->EmitFrom<mf::Item>(tmpl);
    }
    Log::Error("Emit: no template has the ItemID {}; nothing is emitted", ToString(id));
    return nullptr;
}

GameObject* ContentPoolable::GetTemplate(ItemID id) {
    if (!Ready()) return nullptr;
    if (ContentPoolable* self = main->AsPoolable()) {
        auto it = self->byId_.find(ToInt(id));
        return it == self->byId_.end() ? nullptr : self->templates_[it->second]->object;
    }
    for (const Item& e : main->cItems)
        if (const mf::Item* item = e.item->GetComponent<mf::Item>())
            if (item->id == id) return e.item;
    return nullptr;
}

void ContentPoolable::Prewarm(GameObject* tmpl, int count) {
    auto it = templateIndex_.find(tmpl);
    if (it == templateIndex_.end()) return;
    EnsureSized();
    if (!poolableOf_[it->second]) return;
    // The copies are held until the loop ends because Spawn empties the pool first. With 1 free
    // copy and a count of 3, it takes that one, makes two more, then kills all three. Killing each
    // at once would reuse the same copy and never reach 3.
    std::vector<GameObject*> made;
    while (static_cast<int>(pools_[it->second].size() + made.size()) < count)
        made.push_back(Spawn(tmpl));
    for (GameObject* go : made) go->GetComponent<ILiveContentPoolable>()->Kill();
}

std::size_t ContentPoolable::PooledCount(const GameObject* tmpl) const {
    auto it = templateIndex_.find(tmpl);
    // The size test covers templates added since the arrays were last sized; they have no free
    // copies yet.
    return it == templateIndex_.end() || it->second >= pools_.size() ? 0
                                                                     : pools_[it->second].size();
}

ContentPoolable* ContentPoolable::Create(Scene& scene, std::string_view folderKey) {
    GameObject* go = scene.CreateGameObject("ContentPoolable");
    auto* registry = go->AddComponent<ContentPoolable>();
    registry->LoadFolder(folderKey);
    // Builds the name and id indexes now rather than at the first lookup, since LoadFolder leaves
    // them stale.
    registry->Initialize();
    return registry;
}

}  // namespace mf

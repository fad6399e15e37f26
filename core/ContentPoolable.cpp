#include "core/ContentPoolable.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace mf {

ContentPoolable::~ContentPoolable() = default;

void ContentPoolable::EnsureSized() {
    if (pools_.size() == templates_.size()) return;
    pools_.resize(templates_.size());
    poolableOf_.resize(templates_.size(), nullptr);
    for (std::size_t i = 0; i < templates_.size(); ++i)
        poolableOf_[i] = templates_[i]->object->GetComponent<ILiveContentPoolable>();
}

void ContentPoolable::Initialize() {
    Content::Initialize();
    EnsureSized();
    byId_.clear();
    for (const Item& e : cItems)
        if (const mf::Item* item = e.item->GetComponent<mf::Item>())
            byId_.emplace(ToInt(item->id), e.item);
}

void ContentPoolable::Update() { ILiveContentPoolable::TickAutoKill(Time::time()); }

GameObject* ContentPoolable::Spawn(GameObject* refObj) {
    auto it = templateIndex_.find(refObj);
    if (it == templateIndex_.end()) {
        LogWrongReference();
        return nullptr;
    }
    EnsureSized();
    const std::size_t index = it->second;
    if (!poolableOf_[index]) return Content::Spawn(refObj);

    auto& pool = pools_[index];
    if (!pool.empty()) {
        ILiveContentPoolable* p = pool.back();
        pool.pop_back();
        p->inPool_ = false;
        p->gameObject().SetActive(true);
        p->OnSpawn();
        return &p->gameObject();
    }
    GameObject* go = Instantiate(*templates_[index]);
    auto* p = go->GetComponent<ILiveContentPoolable>();
    p->registry_ = this;
    p->templateIndex_ = static_cast<std::uint32_t>(index);
    p->OnSpawn();
    return go;
}

void ContentPoolable::ReturnToPool(ILiveContentPoolable* instance) {
    GameObject& go = instance->gameObject();
    if (go.isDestroyed()) return;
    instance->inPool_ = true;
    go.SetActive(false);
    pools_[instance->templateIndex_].push_back(instance);
    instance->OnDespawn();
}

void ContentPoolable::ForgetPooled(ILiveContentPoolable* instance) {
    if (instance->templateIndex_ < pools_.size())
        std::erase(pools_[instance->templateIndex_], instance);
}

mf::Item* ContentPoolable::Emit(ItemID id) {
    GameObject* tmpl = GetTemplate(id);
    if (!tmpl) {
        if (main)
            spdlog::error("Emit: no template has the ItemID {}; nothing is emitted", ToString(id));
        return nullptr;
    }
    return main->EmitFrom<mf::Item>(tmpl);
}

GameObject* ContentPoolable::GetTemplate(ItemID id) {
    if (!Ready()) return nullptr;
    if (auto* self = dynamic_cast<ContentPoolable*>(main)) {
        auto it = self->byId_.find(ToInt(id));
        return it == self->byId_.end() ? nullptr : it->second;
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
    std::vector<GameObject*> made;
    while (static_cast<int>(pools_[it->second].size() + made.size()) < count)
        made.push_back(Spawn(tmpl));
    for (GameObject* go : made) go->GetComponent<ILiveContentPoolable>()->Kill();
}

std::size_t ContentPoolable::PooledCount(const GameObject* tmpl) const {
    auto it = templateIndex_.find(tmpl);
    return it == templateIndex_.end() || it->second >= pools_.size() ? 0
                                                                      : pools_[it->second].size();
}

ContentPoolable* ContentPoolable::Create(Scene& scene, std::string_view folderKey) {
    GameObject* go = scene.CreateGameObject("ContentPoolable");
    auto* registry = go->AddComponent<ContentPoolable>();
    registry->LoadFolder(folderKey);
    registry->Initialize();
    return registry;
}

}  // namespace mf

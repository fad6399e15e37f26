#pragma once

// The content registry that the game places in its scenes: adds object pools (a killed poolable
// instance waits, inactive, for the next Spawn of its template; no allocation once warm) and
// emission by ItemID, the way the game makes nearly all its content.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Content.h"
#include "core/ILiveContentPoolable.h"
#include "core/Item.h"
#include "core/ItemID.h"

namespace mf {

class Scene;

class ContentPoolable : public Content {
public:
    ~ContentPoolable() override;

    void Initialize() override;
    ContentPoolable* AsPoolable() override { return this; }
    // Ticks the lifetimes of auto-killed instances.
    void Update() override;

    // Takes a recycled copy from the template's pool, or makes one when none is free; a
    // template without an ILiveContentPoolable gets a plain new copy.
    GameObject* Spawn(GameObject* refObj) override;

    using Content::Emit;
    // The live Item made from the first template whose Item has this id. An id no template has
    // is logged and gives nothing (it never falls back to another template).
    static mf::Item* Emit(ItemID id);
    // The same, as its component T.
    template <class T>
    static T* Emit(ItemID id) {
        mf::Item* item = Emit(id);
        if (!item) return nullptr;
        if (T* t = dynamic_cast<T*>(item)) return t;
        return item->gameObject().GetComponent<T>();
    }

    // The first template whose Item has this id, or null.
    static GameObject* GetTemplate(ItemID id);
    using Content::GetTemplate;

    // Fills the pool of each template up to `count` free copies.
    void Prewarm(GameObject* tmpl, int count);
    // Free copies waiting in the template's pool.
    std::size_t PooledCount(const GameObject* tmpl) const;

    // A new object in `scene` holding a registry with every template of the folder.
    static ContentPoolable* Create(Scene& scene, std::string_view folderKey = "Content");

private:
    friend class ILiveContentPoolable;

    // Hands out a copy of the poolable template at `index` (recycled, or new when none is
    // free) and runs its OnSpawn.
    ILiveContentPoolable* TakeFromPool(std::size_t index);
    // Emits from the template at `index`.
    mf::Item* EmitIndex(std::size_t index);
    void ReturnToPool(ILiveContentPoolable* instance);
    void ForgetPooled(ILiveContentPoolable* instance);
    void EnsureSized();

    // Free copies, per template (same index as templates_).
    std::vector<std::vector<ILiveContentPoolable*>> pools_;
    std::vector<ILiveContentPoolable*> poolableOf_;  // the template's own poolable component
    // Whether the template's first live component, first Item and first poolable component
    // are one and the same (every template the game ships): emission then needs no type lookups.
    std::vector<bool> plainItem_;
    std::unordered_map<std::int32_t, std::size_t> byId_;  // ItemID -> template index
};

}  // namespace mf

/*
 * Hands out effects and takes them back through their active flag alone: Update lets an item
 * expire, and Emit resets and reuses it. Emit marks the item active at once, so a second call
 * cannot return the same one.
 */
#include "characters/FxItemPool.h"

namespace mf {

FxItem* FxItemPool::Emit(ItemID id) {
    FxItem* item = nullptr;
    for (auto& i : items_)
        if (!i->active) {
            item = i.get();
            break;
        }
    if (!item) {
        items_.push_back(std::make_unique<FxItem>());
        item = items_.back().get();
    }
    *item = FxItem();
    item->id = id;
    // Must run before OnSpawn, which picks from these clips. With duplicate ids the last template
    // wins.
    for (const auto& [tid, t] : templates)
        if (tid == id) {
            item->lifetime = t.lifetime;
            item->clips = t.clips;
        }
    item->active = true;
    item->OnSpawn(playSound);
    return item;
}

void FxItemPool::Update(float dt) {
    for (auto& i : items_) i->Update(dt);
}

void FxItemPool::Clear() {
    for (auto& i : items_) i->active = false;
}

std::vector<const FxItem*> FxItemPool::Live() const {
    std::vector<const FxItem*> out;
    for (const auto& i : items_)
        if (i->active) out.push_back(i.get());
    return out;
}

std::size_t FxItemPool::LiveCount() const {
    std::size_t n = 0;
    for (const auto& i : items_) n += i->active ? 1 : 0;
    return n;
}

}  // namespace mf

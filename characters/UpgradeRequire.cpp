/*
 * Keeps a step's amounts as a short list searched from the front, and compares them with what the
 * player owns.
 */
#include "characters/UpgradeRequire.h"

#include "characters/CharacterDataContext.h"

namespace mf {

UpgradeRequire::UpgradeRequire(ItemID heroID_, int level_) : heroID(heroID_), level(level_) {
    requires_ = {
        {ItemID::Gold, 0}, {ItemID::Evolve, 0}, {ItemID::PlayingLevel, -1}, {ItemID::Ads, 0}};
}

int& UpgradeRequire::operator[](ItemID item) {
    for (auto& [k, v] : requires_)
        if (k == item) return v;
    // The result refers into the vector, so a later call that adds another item can invalidate a
    // reference the caller still holds.
    requires_.emplace_back(item, 0);
    return requires_.back().second;
}

int UpgradeRequire::Get(ItemID item) const {
    for (const auto& [k, v] : requires_)
        if (k == item) return v;
    return 0;
}

bool UpgradeRequire::IsEnough(const std::function<std::int64_t(ItemID)>& owned) const {
    // Owning exactly the amount is enough; the starting PlayingLevel of -1 is met even by an owned
    // 0.
    for (const auto& [k, v] : requires_)
        if (owned(k) < v) return false;
    return true;
}

bool UpgradeRequire::IsEnough() const {
    const CharacterDataContext& ctx = CharacterDataContext::Current();
    return IsEnough([&ctx](ItemID id) { return ctx.OwnedAmount(id); });
}

std::vector<ItemValue> UpgradeRequire::ToItemValues() const {
    std::vector<ItemValue> out;
    out.reserve(requires_.size());
    for (const auto& [k, v] : requires_) out.emplace_back(k, v);
    return out;
}

}  // namespace mf

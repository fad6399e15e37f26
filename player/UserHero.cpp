#include "player/UserHero.h"

#include <algorithm>

#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"

namespace mf {

UserHero::UserHero(ItemID id_)
    : id(id_), unlocked(id_ == ItemID::Danh_Gan_1 || id_ == ItemID::Danh_Xa_1) {}

void UserHero::SetUnlocked(bool value) {
    unlocked = value;
    User::Instance().MarkChanged();
    // Only the melee chain has heroes to show and evolve: a ranged unit's unlock leaves the
    // hero in use as it was.
    if (ItemType::IsMeele(id)) User::Instance().SetUsingHero(id);
    GameEvent::OnUnlockHero.Invoke(id);
}

void UserHero::SetLevel(int value) {
    level = value;
    User::Instance().MarkChanged();
    GameEvent::OnUpLevelHero.Invoke(id);
}

void UserHero::SetCurMaxLevel(int value) {
    curMaxLevel = value;
    User::Instance().MarkChanged();
}

void UserHero::SetUpStarCount(int value) {
    upStarCount = value;
    User::Instance().MarkChanged();
}

void UserHero::SetVideoUnlock(int value) {
    videoUnlock = value;
    User::Instance().MarkChanged();
}

void UserHero::SetEnemyLevelUpCount(int value) {
    enemyLevelUpCount = value;
    User::Instance().MarkChanged();
}

mf::UpgradeType UserHero::UpgradeType() const {
    if (!unlocked) return mf::UpgradeType::Unlock;
    if (level + 1 <= curMaxLevel) return mf::UpgradeType::Level;
    if (level + 1 >= AllMaxLevel) return mf::UpgradeType::None;
    return mf::UpgradeType::Evolve;
}

bool UserHero::CanUpLevel() const {
    if (!unlocked) return false;
    auto require = PlayerCatalog::Current().UpgradeRequire(id, level + 1, mf::UpgradeType::Level);
    if (!require) return false;
    const User& user = User::Instance();
    for (const ItemValue& r : *require)
        if (user.Item(r.item) < r.value) return false;
    return true;
}

// The one rule of evolution, read by the hero screen's highlight and meter and by the evolve
// click alike: an unlocked melee hero standing at its level cap, below the last cap. The
// requirement table's advertisement entry is not asked for: evolution spends nothing.
bool UserHero::CanEvolve() const {
    return unlocked && ItemType::IsMeele(id) && UpgradeType() == mf::UpgradeType::Evolve;
}

int UserHero::EvolveLevelRequire() const {
    if (!unlocked || !ItemType::IsMeele(id) || curMaxLevel >= AllMaxLevel) return 0;
    return curMaxLevel;
}

int UserHero::Star() const {
    return PlayerCatalog::Current().HeroStar(id) + upStarCount;
}

int UserHero::SkinIdx() const {
    return std::min(upStarCount, PlayerCatalog::Current().HeroSkinCount(id) - 1);
}

int UserHero::EnemyLevelUp() const {
    return PlayerCatalog::Current().HeroEnemyLvUpPerLevel(id) * enemyLevelUpCount;
}

void UserHero::OnDeserialized() {
    if (ItemType::IsHero(id)) upStarCount = (curMaxLevel - 5) / 5;
}

}  // namespace mf

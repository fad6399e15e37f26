// The stat rules' view of the running game: the player store's level counters, challenge flag,
// hero records and items, the shop's maps, and the board data's levels.
#pragma once

#include <functional>

#include "characters/CharacterDataContext.h"

namespace mf {

class UserShopData;

class CharacterDataGameContext : public CharacterDataContext {
public:
    // Where the shop's saved record is found (set by the shop store when it starts); without
    // it no map counts as unlocked.
    static std::function<const UserShopData*()>& ShopRecord();

    bool IsPlayChallengeMode() const override;
    int PlayingLevel() const override;
    int PlayingLevelChallenge() const override;
    bool AnyMapUnlocked() const override;
    ItemID UsingMap() const override;
    float MapHpInc(ItemID map) const override;
    float MapDmgInc(ItemID map) const override;
    const std::vector<ItemID>* LevelUnits(int level) const override;
    const std::vector<ItemID>* ChallengeLevelUnits(int level) const override;
    const std::vector<ItemID>* PlayerQuanIDs(int level) const override;
    std::optional<HeroProgress> PlayerHero(ItemID id) const override;
    std::int64_t OwnedAmount(ItemID id) const override;
};

}  // namespace mf

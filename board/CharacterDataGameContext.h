// The stat rules' view of the running game: the player store's level counters, challenge flag,
// hero records and items, the shop's maps, and the board data's levels.
#pragma once

#include "characters/CharacterDataContext.h"

namespace mf {

class ShopManager;

class CharacterDataGameContext : public CharacterDataContext {
public:
    // The shop's store gives the maps: which are unlocked and which is in use.
    explicit CharacterDataGameContext(const ShopManager& shop) : shop_(shop) {}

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

private:
    const ShopManager& shop_;
};

}  // namespace mf

// The player records' view of the hero definitions: each hero's star, enemy level step, skin
// count and upgrade requirements, taken from a snapshot of the definitions so that it stays
// valid whatever happens to the registry afterwards.
#pragma once

#include <map>
#include <memory>

#include "characters/CharacterData.h"
#include "player/PlayerCatalog.h"

namespace mf {

class CharacterDataManager;

class CharacterDataCatalog : public PlayerCatalog {
public:
    // Keeps the tables of the catalogue in use and the definitions of both chains.
    explicit CharacterDataCatalog(const CharacterDataManager& registry);

    int HeroStar(ItemID hero) const override;
    int HeroEnemyLvUpPerLevel(ItemID hero) const override;
    int HeroSkinCount(ItemID hero) const override;
    std::optional<std::vector<ItemValue>> UpgradeRequire(ItemID hero, int level,
                                                         UpgradeType type) const override;

private:
    const CharacterData* Find(ItemID hero) const;
    std::map<ItemID, std::shared_ptr<const CharacterData>> heroes_;
};

}  // namespace mf

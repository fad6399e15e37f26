#pragma once

// What the player records need to know of the catalogues above them: the heroes of the two
// merge chains, the card-skill table, the map table, the collection table, and a few answers
// from the hero definitions (stars, skins, upgrade requirements). The stores and the records'
// after-reading hooks read it instead of reaching into the screens and the character
// definitions, which sit above the player layer. The tables start as the game's built-in
// tables; the character definitions replace the hero answers by installing their own catalogue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemID.h"
#include "player/ItemValue.h"
#include "player/UpgradeType.h"

namespace mf {

// One row of the card-skill table (`PopupCard.dictSkillsInfo`).
struct SkillInfo {
    ItemID skill = ItemID::None;
    int adsToUnlock = 0;
    int levelToUnlock = 0;
    std::string description;
    int baseDamage = 0;
    std::string basePower;  // decimal text
    int basePrice = 0;
    ItemID heroIcon = ItemID::None;
};

// One row of the map table (`PopupShop.listMapItems`).
struct MapInfo {
    ItemID map = ItemID::None;
    float hpInc = 0;
    float dmgInc = 0;
    int price = 0;
    int levelToUnlock = 0;
    std::string name;
};

// One row of the collection table (`PopupCollection.listWordsCollections`).
struct CollectionInfo {
    ItemID unit = ItemID::None;
    int reward = 0;
};

class PlayerCatalog {
public:
    std::vector<SkillInfo> dictSkillsInfo;
    std::vector<MapInfo> listMapItems;
    std::vector<CollectionInfo> listWordsCollections;

    // The built-in tables.
    PlayerCatalog();
    virtual ~PlayerCatalog() = default;

    // The heroes of the melee merge order followed by those of the ranged merge order.
    virtual std::vector<ItemID> HeroOrder() const;

    // Answers of the hero definitions; the built-in ones know no definitions.
    virtual int HeroStar(ItemID /*hero*/) const { return 0; }
    virtual int HeroEnemyLvUpPerLevel(ItemID /*hero*/) const { return 0; }
    virtual int HeroSkinCount(ItemID /*hero*/) const { return 1; }
    // The requirement of reaching `level` by `type` in insertion order, or none when the
    // definition has no such step.
    virtual std::optional<std::vector<ItemValue>> UpgradeRequire(ItemID /*hero*/, int /*level*/,
                                                                 UpgradeType /*type*/) const {
        return std::nullopt;
    }

    // The skill row whose first element is `skill`, or null.
    const SkillInfo* FindSkill(ItemID skill) const;
    const MapInfo* FindMap(ItemID map) const;

    // The catalogue the records and stores read; the built-in one until another is installed.
    static const PlayerCatalog& Current();
    static void Install(std::shared_ptr<const PlayerCatalog> catalog);
};

}  // namespace mf

/*
 * Fills the built-in skill, map and collection tables, answers lookups in them, and holds the one
 * catalogue the whole process shares. Current() and Install() both go through Slot(), whose
 * pointer starts at a built-in catalogue and is never null. Nothing locks that pointer, so an
 * Install() must not run while another thread reads it.
 */
#include "player/PlayerCatalog.h"

#include "core/ItemType.h"

namespace mf {

namespace {
std::shared_ptr<const PlayerCatalog>& Slot() {
    static std::shared_ptr<const PlayerCatalog> current = std::make_shared<PlayerCatalog>();
    return current;
}
}  // namespace

PlayerCatalog::PlayerCatalog() {
    // Skill_None has a row of its own, so FindSkill(Skill_None) gives a row of zeros rather than
    // null.
    dictSkillsInfo = {
        {ItemID::Skill_None, 0, 0, "", 0, "0", 0, ItemID::None},
        {ItemID::CAB, 1, 5, "Call CAB to attack enemies in a row", 25, "100", 1000,
         ItemID::Danh_Gan_1},
        {ItemID::ICE, 2, 10, "Freezes random enemies", 0, "500", 2000, ItemID::Danh_Gan_3},
        {ItemID::BALL, 2, 15, "Attacks all enemies for 5 seconds", 150, "1000", 3000,
         ItemID::Danh_Xa_3},
        {ItemID::GUN, 2, 25, "Shoot enemies in a column", 200, "2000", 4000, ItemID::Danh_Xa_8},
    };
    listMapItems = {
        {ItemID::mapBG_1, 0.0f, 0.0f, 0, 1, "City"},
        {ItemID::mapBG_2, 0.0f, 0.0f, 0, 8, "Desert"},
        {ItemID::mapBG_3, 0.0f, 0.0f, 0, 15, "Harbor"},
        {ItemID::shop_map_1, 0.05f, 0.05f, 10000, 0, "Warehouse"},
        {ItemID::shop_map_2, 0.10f, 0.10f, 50000, 0, "Garden"},
        {ItemID::shop_map_3, 0.15f, 0.15f, 100000, 0, "Castle"},
    };
    listWordsCollections = {
        {ItemID::Danh_Gan_3, 1000},   {ItemID::Danh_Xa_4, 2500},     {ItemID::Danh_Xa_5, 10000},
        {ItemID::Danh_Gan_6, 25000},  {ItemID::Danh_Xa_7, 100000},   {ItemID::Danh_Gan_8, 300000},
        {ItemID::Danh_Gan_9, 500000}, {ItemID::Danh_Xa_10, 1000000},
    };
}

std::vector<ItemID> PlayerCatalog::HeroOrder() const {
    // A copy, so appending the ranged heroes leaves the melee order itself unchanged.
    std::vector<ItemID> ids = ItemType::MeelesMergeOrder();
    const auto& ranges = ItemType::RangesMergeOrder();
    ids.insert(ids.end(), ranges.begin(), ranges.end());
    return ids;
}

const SkillInfo* PlayerCatalog::FindSkill(ItemID skill) const {
    // The pointer returned goes into the vector, so it lasts until the table changes or the
    // catalogue is destroyed.
    for (const auto& row : dictSkillsInfo)
        if (row.skill == skill) return &row;
    return nullptr;
}

const MapInfo* PlayerCatalog::FindMap(ItemID map) const {
    for (const auto& row : listMapItems)
        if (row.map == map) return &row;
    return nullptr;
}

const PlayerCatalog& PlayerCatalog::Current() {
    // The reference does not keep the catalogue alive; call Current() again after an Install().
    return *Slot();
}

void PlayerCatalog::Install(std::shared_ptr<const PlayerCatalog> catalog) {
    // Null puts a fresh built-in catalogue back, which keeps the dereference in Current() valid.
    Slot() = catalog ? std::move(catalog) : std::make_shared<PlayerCatalog>();
}

}  // namespace mf

/*
 * Answers the player records' questions about heroes from its own copies of the melee and ranged
 * definitions, with a neutral result for an id in neither chain.
 */
#include "characters/CharacterDataCatalog.h"

#include "characters/CharacterDataManager.h"

namespace mf {

// The shared tables are copied from the catalogue current at this moment, so it has to be in place
// first. emplace keeps the first entry of an id, so a melee definition wins over a ranged one with
// the same id.
CharacterDataCatalog::CharacterDataCatalog(const CharacterDataManager& registry) {
    const PlayerCatalog& current = PlayerCatalog::Current();
    dictSkillsInfo = current.dictSkillsInfo;
    listMapItems = current.listMapItems;
    listWordsCollections = current.listWordsCollections;
    for (const auto* list : {&registry.meelesMergerOrder, &registry.rangesMergerOrder})
        for (const auto& d : *list) heroes_.emplace(d.id, std::make_shared<const CharacterData>(d));
}

const CharacterData* CharacterDataCatalog::Find(ItemID hero) const {
    auto it = heroes_.find(hero);
    return it == heroes_.end() ? nullptr : it->second.get();
}

int CharacterDataCatalog::HeroStar(ItemID hero) const {
    const CharacterData* d = Find(hero);
    return d ? d->star : 0;
}

int CharacterDataCatalog::HeroEnemyLvUpPerLevel(ItemID hero) const {
    const CharacterData* d = Find(hero);
    return d ? d->enemyLvUpPerLevel : 0;
}

int CharacterDataCatalog::HeroSkinCount(ItemID hero) const {
    const CharacterData* d = Find(hero);
    // An unknown hero or one without listed skins still counts as having one.
    return d && !d->spineData.skins.empty() ? int(d->spineData.skins.size()) : 1;
}

std::optional<std::vector<ItemValue>> CharacterDataCatalog::UpgradeRequire(ItemID hero, int level,
                                                                           UpgradeType type) const {
    const CharacterData* d = Find(hero);
    // nullopt covers both an unknown hero and a level past the hero cap.
    if (!d) return std::nullopt;
    auto r = d->GetUpgradeRequire(level, type);
    if (!r) return std::nullopt;
    return r->ToItemValues();
}

}  // namespace mf

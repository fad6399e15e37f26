// The registry of every character definition, in seven lists by category, loaded once from
// "Managers/CharacterDataManager" and kept for the run. Finds a definition by ItemID and makes
// the hero copies the hero screens show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "characters/CharacterData.h"
#include "engine/AssetError.h"

namespace mf {

class JsonReader;

class CharacterDataManager {
public:
    static constexpr const char* kContentKey = "Managers/CharacterDataManager";

    std::vector<CharacterData> meelesMergerOrder;
    std::vector<CharacterData> rangesMergerOrder;
    std::vector<CharacterData> bossesData;
    std::vector<CharacterData> lexariMelee;
    std::vector<CharacterData> lexariRange;
    std::vector<CharacterData> monsterMelee;
    std::vector<CharacterData> monsterRange;

    // The registry, loaded the first time it is asked for. A file that cannot be read logs its
    // error and leaves an empty registry (every Get gives none).
    static CharacterDataManager& Instance();
    // Replaces the registry (tests); null drops it so the next Instance() loads again.
    static void SetInstance(std::unique_ptr<CharacterDataManager> instance);

    // Reads the registry (AssetError on a broken file), then applies the authoring rules:
    // every definition validated, skeletons resolved (clip lengths, skins, bones), merge orders
    // of the two chains set to their list index.
    // Problems found while resolving (a missing skeleton or clip) go to `problems` as
    // "file: path: reason" when given, else to the log.
    static std::unique_ptr<CharacterDataManager> FromJson(
        const JsonReader& r, std::vector<std::string>* problems = nullptr);
    static std::unique_ptr<CharacterDataManager> Load();

    // Every problem of the shipped definitions ("file: path: reason").
    static std::vector<std::string> CheckContent();
    // The same as content errors for --check-content, plus every skeleton file under
    // Skeletons/ (also those no definition names).
    static std::vector<AssetError> Validate();
    // The same checks over a loaded registry.
    std::vector<std::string> Check(const std::string& file) const;

    // The definition of id from the list of its category; null outside the seven categories.
    const CharacterData* Get(ItemID id) const;
    // The copy of a melee hero at a star and level; null for any id not in the melee chain.
    std::shared_ptr<CharacterData> GetHeroClone(ItemID id, int star, int heroLevel,
                                                int heroMaxLevel) const;

    // Every definition, list by list.
    std::vector<const CharacterData*> All() const;

    // Makes the hero answers of the player records (stars, skins, upgrade requirements) come
    // from these definitions.
    void InstallPlayerCatalog() const;

private:
    const std::vector<CharacterData>* ListFor(ItemID id) const;
};

}  // namespace mf

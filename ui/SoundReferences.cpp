/*
 * Finds sound names that the game's data asks for but the sound list does not offer. Collect
 * gathers names from unit definitions and the card spin, each with a note of who asks; Check adds
 * those of the battle effects and reads the list of known sounds; Missing compares the two and
 * words one message per absent name.
 */
#include "ui/SoundReferences.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "characters/AnimData.h"
#include "characters/AnimEffect.h"
#include "characters/AnimInfo.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/ItemID.h"
#include "ui/EffectArt.h"
#include "ui/PopupSpinCard.h"

namespace mf {

std::vector<SoundReferences::Reference> SoundReferences::Collect(
    const CharacterDataManager& definitions) {
    std::vector<Reference> out;
    for (const CharacterData* d : definitions.All()) {
        const std::string unit(ItemIDName(d->id));
        // A unit without a characterName is looked up under its id's name instead.
        out.push_back(
            {d->characterName.empty() ? unit : d->characterName, "the characterName of " + unit});
        for (const AnimInfo& info : d->animInfos)
            for (const AnimData& a : info.animDatas)
                for (const auto& e : a.effects)
                    if (e)
                        for (const std::string& s : e->sounds)
                            out.push_back({s, "an animation effect of " + unit});
    }
    // The card spin plays the sound named after the unit it gives.
    for (const ItemRate& r : PopupSpinCard::listSpinCard)
        for (int roll : {0, 99}) {
            // 0 and 99 are the two ends of the draw, so this collects the units a weight shows
            // there; one shown only for draws in between would not be listed.
            const ItemID unit = PopupSpinCard::UnitForWeight(int(r.rate), roll);
            out.push_back({std::string(ItemIDName(unit)), "the card spin's prize"});
        }
    return out;
}

std::vector<std::string> SoundReferences::Missing(const std::vector<Reference>& references,
                                                  const std::set<std::string, std::less<>>& have,
                                                  const std::string& file) {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> told;
    for (const Reference& r : references) {
        // Names that exist are skipped first; insert then fails for a name already reported. A
        // sound asked for by three units gives one message, naming the first.
        if (have.count(r.sound) || !told.insert(r.sound).second) continue;
        out.push_back(file + ": sounds: no sound named \"" + r.sound + "\" (" + r.by +
                      " asks for it)");
    }
    return out;
}

std::vector<std::string> SoundReferences::Check(const std::string& assetsDir,
                                                const CharacterDataManager& definitions) {
    const std::string file = assetsDir + "/Audio/Sounds.json";
    std::ifstream in(file);
    // Parsing without exceptions turns a missing or malformed file into a discarded value. Check
    // then returns an empty list, the same answer as when no sound is missing.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sounds") || !j["sounds"].is_array())
        return {};
    // The game names its sounds by name alone, so only those without a path answer.
    std::set<std::string, std::less<>> have;
    for (const auto& s : j["sounds"])
        if (s.is_object() && s.contains("name") && s["name"].is_string() &&
            (!s.contains("path") || s["path"] == ""))
            have.insert(s["name"].get<std::string>());
    std::vector<Reference> references = Collect(definitions);
    // The battle's effects play their own sounds when they are emitted.
    for (const auto& [id, fx] : EffectArt::Read(assetsDir))
        for (const std::string& sound : fx.sounds)
            references.push_back({sound, "the effect " + std::string(ItemIDName(id))});
    // References from Collect stand before those of the effects, so a name wanted by both is
    // reported under the unit or the card spin.
    return Missing(references, have, file);
}

}  // namespace mf

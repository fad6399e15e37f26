/*
 * Repairs a player record just read from a save, then adds the heroes and card skills of the
 * catalogue that it lacks.
 */
#include "player/UserData.h"

#include <algorithm>

#include "player/PlayerCatalog.h"

namespace mf {

void UserData::OnDeserialized(const PlayerCatalog& catalog) {
    for (UserHero& h : heroes) h.OnDeserialized();
    for (UserSkill& s : skills) s.OnDeserialized();
    for (ItemID id : catalog.HeroOrder()) {
        const bool has = std::any_of(heroes.begin(), heroes.end(),
                                     [&](const UserHero& h) { return h.id == id; });
        // Appended after the repair loops, which therefore skip it; the constructor has already
        // set its starting values.
        if (!has) heroes.emplace_back(id);
    }
    for (const SkillInfo& row : catalog.dictSkillsInfo) {
        const bool has = std::any_of(skills.begin(), skills.end(),
                                     [&](const UserSkill& s) { return s.id == row.skill; });
        if (!has) skills.emplace_back(row.skill);
    }
}

}  // namespace mf

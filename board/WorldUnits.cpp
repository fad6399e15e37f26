/*
 * Connects the board's BoardUnits interface to the running game: units come from the current
 * BattleWorld, figures and names from the character catalogue, and the formation from the User
 * record. Without a current world no unit can be made and the result is null, which StageSlots
 * checks for.
 */
#include "board/WorldUnits.h"

#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/MainCharacter.h"
#include "player/User.h"

namespace mf {

MainCharacter* WorldUnits::MakeUnit(ItemID id, CharacterSide side) {
    BattleWorld* w = BattleWorld::Current();
    if (!w) return nullptr;
    return CharacterTemplates::Spawn(*w, id, side, {}, 1);
}

MainCharacter* WorldUnits::MakeBareUnit(ItemID id) {
    BattleWorld* w = BattleWorld::Current();
    if (!w) return nullptr;
    // Only the id is set here; the template spawn used by MakeUnit is skipped.
    MainCharacter* c = w->NewCharacter();
    c->id = id;
    return c;
}

void WorldUnits::KillUnit(MainCharacter* unit) {
    if (unit) unit->Kill();
}

int WorldUnits::BaseAtk(ItemID id) const {
    const CharacterData* d = CharacterDataManager::Instance().Get(id);
    return d ? d->baseAtk : 0;
}

std::string WorldUnits::CharacterName(ItemID id) const {
    const CharacterData* d = CharacterDataManager::Instance().Get(id);
    // A missing record or an empty name falls back on the id's text.
    return d && !d->characterName.empty() ? d->characterName : ToString(id);
}

DoiHinh& WorldUnits::PlayerFormation() {
    return User::Instance().doiHinh();
}

}  // namespace mf

/*
 * Supplies the default bodies behind the board's replaceable calls. UseDefaults points each
 * function object at the current battle world, the character definitions or the saved player, and
 * callers go through those objects. A replacement assigned to one of them stays in force until
 * UseDefaults runs again.
 */
#include "board/BoardLinks.h"

#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/MainCharacter.h"
#include "player/User.h"

namespace mf {

std::function<MainCharacter*(ItemID, CharacterSide)> BoardLinks::makeUnit;
std::function<MainCharacter*(ItemID)> BoardLinks::makeBareUnit;
std::function<void(MainCharacter*)> BoardLinks::killUnit;
std::function<int(ItemID)> BoardLinks::baseAtk;
std::function<std::string(ItemID)> BoardLinks::characterName;
std::function<DoiHinh&()> BoardLinks::playerFormation;

namespace {
// Fills the links during static initialisation. This object must stay below the six members:
// objects in one source file are built in order, so a member defined after it would start empty
// and lose its default.
struct Defaults {
    Defaults() { BoardLinks::UseDefaults(); }
} defaults;
}  // namespace

void BoardLinks::UseDefaults() {
    makeBareUnit = [](ItemID id) -> MainCharacter* {
        BattleWorld* w = BattleWorld::Current();
        if (!w) return nullptr;
        MainCharacter* c = w->NewCharacter();
        c->id = id;
        return c;
    };
    makeUnit = [](ItemID id, CharacterSide side) -> MainCharacter* {
        BattleWorld* w = BattleWorld::Current();
        if (!w) return nullptr;
        return CharacterTemplates::Spawn(*w, id, side, {}, 1);
    };
    killUnit = [](MainCharacter* c) {
        if (c) c->Kill();
    };
    baseAtk = [](ItemID id) {
        const CharacterData* d = CharacterDataManager::Instance().Get(id);
        return d ? d->baseAtk : 0;
    };
    characterName = [](ItemID id) {
        const CharacterData* d = CharacterDataManager::Instance().Get(id);
        // An unknown id or a blank name falls back to the id's own text.
        return d && !d->characterName.empty() ? d->characterName : ToString(id);
    };
    playerFormation = []() -> DoiHinh& { return User::Instance().doiHinh(); };
}

}  // namespace mf

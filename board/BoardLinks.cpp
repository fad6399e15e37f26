#include "board/BoardLinks.h"

#include "characters/BattleWorld.h"
#include "characters/MainCharacter.h"

namespace mf {

std::function<MainCharacter*(ItemID)> BoardLinks::makeUnit;
std::function<MainCharacter*(ItemID)> BoardLinks::makeBareUnit;
std::function<void(MainCharacter*)> BoardLinks::killUnit;
std::function<int(ItemID)> BoardLinks::baseAtk;
std::function<std::string(ItemID)> BoardLinks::characterName;
std::function<DoiHinh&()> BoardLinks::playerFormation;
std::function<void()> BoardLinks::savePlayer;
std::function<void(const std::string&)> BoardLinks::playSound;
std::function<void(ItemID, BattleVec3)> BoardLinks::emitFx;

namespace {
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
    makeUnit = makeBareUnit;
    killUnit = [](MainCharacter* c) {
        if (c) c->Kill();
    };
    baseAtk = [](ItemID id) { return static_cast<int>(id); };
    characterName = [](ItemID id) { return ToString(id); };
    playerFormation = []() -> DoiHinh& {
        static DoiHinh formation;
        return formation;
    };
    savePlayer = [] {};
    playSound = [](const std::string&) {};
    emitFx = [](ItemID, BattleVec3) {};
}

}  // namespace mf

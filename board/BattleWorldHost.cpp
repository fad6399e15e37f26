#include "board/BattleWorldHost.h"

#include "board/GridCreator.h"
#include "characters/MainCharacter.h"
#include "core/ItemType.h"
#include "engine/Time.h"
#include "services/GameContext.h"
#include "services/IAudio.h"
#include "services/IVibration.h"

namespace mf {

BattleWorldHost::BattleWorldHost() {
    world.effects = &effects;
    world.hpBars = &hpBars;
    // The battle never makes a critical or a dodged hit: each shows the plain signed amount.
    world.onDamageNumber = [this](MainCharacter* hit, int shown) {
        numbers.Emit()->Show(hit, shown, hit->hitDirection, false, false);
    };
}

void BattleWorldHost::Awake() {
    BattleWorld::SetCurrent(&world);
}

void BattleWorldHost::Bind(GameContext& context) {
    context.Verify("BattleWorldHost");
    world.onPlaySound = [audio = context.audio](std::string_view name) { audio->PlaySound(name); };
    effects.playSound = world.onPlaySound;
    // A boss's blow on one of the player's units and a card skill landing are felt, a few
    // times a second of real time at most, at x2 too.
    world.onHit = [this, vibration = context.vibration](MainCharacter* hit, MainCharacter* by) {
        const bool felt =
            by ? hit->characterSide == CharacterSide::Player && ItemType::IsBoss(by->id) : true;
        if (felt && hitThrottle_.Allow(Time::unscaledTime()))
            vibration->Vibrate(IVibration::Kind::Medium);
    };
}

void BattleWorldHost::Wipe() {
    world.Clear();
    effects.Clear();
    numbers.Clear();
}

void BattleWorldHost::Update() {
    world.timeScale = Time::timeScale();
    world.deltaTime = Time::deltaTime();
    world.Step();
    effects.Update(world.deltaTime);
    numbers.Update(world.deltaTime);
}

void BattleWorldHost::OnDestroy() {
    // The stages refer to the world's units: they go first.
    GridCreator::Instance().DestroyStages();
    if (BattleWorld::Current() == &world) BattleWorld::SetCurrent(nullptr);
}

}  // namespace mf

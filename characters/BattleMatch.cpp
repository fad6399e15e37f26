/*
 * Decides a battle by watching deaths and the clock. Start begins listening for deaths before it
 * launches card skills, so a death they cause already counts. Step then advances the world until
 * one side has no survivors or time runs out, and both endings go through SetState.
 */
#include "characters/BattleMatch.h"

#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"

namespace mf {

BattleMatch::BattleMatch(BattleWorld& world) : world_(world) {}

BattleMatch::~BattleMatch() {
    // The listener captures this, so it must not outlive the match.
    GameEvent::OnCharacterDie.RemoveListener(this);
}

void BattleMatch::Start(bool launchCardSkills) {
    SetState(GameState::Playing);
    if (launchCardSkills) CardSkillLauncher::LaunchUnlocked(world_);
    GameEvent::OnStartGame.Invoke();
}

void BattleMatch::Step() {
    world_.Step();
    // A death during the world step may have decided the match; the clock then cannot overwrite
    // that result.
    if (state != GameState::Playing) return;
    battleTime += world_.deltaTime;
    if (battleTime >= timeLimit) {
        // Set before SetState, so end listeners can already read it.
        timedOut = true;
        SetState(GameState::Lose);
    }
}

int BattleMatch::Survivors(CharacterSide side) const {
    int n = 0;
    for (const MainCharacter* c : world_.Characters())
        n += c->alive && c->characterSide == side && c->Hp() > 0;
    return n;
}

void BattleMatch::OnCharacterDie(CharacterSide side) {
    if (Survivors(side) > 0) return;
    SetState(side == CharacterSide::Player ? GameState::Lose : GameState::Win);
}

void BattleMatch::SetState(GameState s) {
    state = s;
    switch (s) {
        case GameState::Playing:
            battleTime = 0;
            timedOut = false;
            GameEvent::OnCharacterDie.Subscribe(this,
                                                [this](CharacterSide c) { OnCharacterDie(c); });
            break;
        case GameState::Win:
        case GameState::Lose:
            // Removed before the end event, so later deaths cannot decide the match again.
            GameEvent::OnCharacterDie.RemoveListener(this);
            endTime = battleTime;
            GameEvent::OnEndGame.Invoke(s == GameState::Win);
            if (onEnd) onEnd(s);
            break;
        case GameState::Prepare:
            break;
    }
}

}  // namespace mf

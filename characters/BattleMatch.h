// The fighting phase of a match without the board around it: starts the battle (card skills,
// then the start event), watches deaths for the last unit of a side, and ends a battle that
// runs past the time limit as a loss, through the same Lose path a defeat takes. The headless
// simulator runs battles with it; the match controller of the battle scene can drive it too.
#pragma once

#include <cstdint>
#include <functional>

#include "core/CharacterSide.h"
#include "core/GameState.h"

namespace mf {

class BattleWorld;

class BattleMatch {
public:
    // Seconds of battle after which the match is lost.
    static constexpr float kTimeLimit = 90.f;

    explicit BattleMatch(BattleWorld& world);
    ~BattleMatch();
    BattleMatch(const BattleMatch&) = delete;
    BattleMatch& operator=(const BattleMatch&) = delete;

    GameState state = GameState::Prepare;
    float timeLimit = kTimeLimit;
    bool timedOut = false;
    // Game seconds since the battle started, and at the decision.
    float battleTime = 0;
    float endTime = 0;
    // Called once when the match is decided.
    std::function<void(GameState)> onEnd;

    // Playing: card skills launched, then OnStartGame raised.
    void Start(bool launchCardSkills = true);
    // One frame of the battle, then the time limit.
    void Step();
    // Living characters of a side (hit points above 0).
    int Survivors(CharacterSide side) const;
    bool Decided() const { return state == GameState::Win || state == GameState::Lose; }

private:
    void OnCharacterDie(CharacterSide side);
    void SetState(GameState s);

    BattleWorld& world_;
};

}  // namespace mf

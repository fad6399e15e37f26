// The state machine shared by a battle character and each of its modules: the main states, the
// rule that nothing changes once a character is dead or the match is decided, and the hooks
// (GetHit, OnDie ...) that the character passes on to its modules.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "characters/AnimDataTypes.h"
#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"

namespace mf {

class CharacterData;
class MainCharacter;

// Data passed along with a state change; subclasses may carry more.
struct StateTransferData {
    virtual ~StateTransferData() = default;
};

class BaseCharacter {
public:
    enum class State : std::int32_t {
        None = 0,
        MainLoop = 100,
        Attack = 200,
        Move = 300,
        SoloWin = 301,
        Die = 400,
        AutoTarget = 700,
        FoundTarget = 701,
        NoTarget = 702,
        Start = 1100,
        EnemySetDestination = 1101,
        Animation = 1300,
        Animation_Appear = 1301,
        Animation_Appear_Done = 1302,
        Win = 1400,
        Lose = 1401,
    };

    // An authored state: its label and what happens when it starts, updates and stops.
    struct StateInfo {
        State state = State::None;
        std::vector<std::function<void()>> onStart, onUpdate, onStop;
    };

    virtual ~BaseCharacter() = default;

    const CharacterData* dataSave = nullptr;
    std::shared_ptr<CharacterData> data;
    State initState = State::None;
    bool setSameState = true;
    std::vector<StateInfo> stateInfos;
    std::vector<StateInfo> notSupportStateInfos;
    std::map<State, std::shared_ptr<StateTransferData>> transferDataDic;
    bool IsInit = false;

    static bool IsDeadState(State s) {
        return s == State::Die || s == State::Win || s == State::Lose;
    }

    void BaseInit();
    virtual void Init() {}
    virtual void OnWin() {}
    virtual void OnLose() {}
    virtual void OnSoLoWin() {}
    virtual void OnStart() {}
    virtual bool LoadConfigData() { return true; }
    virtual void OnUpdate();
    virtual void ChangeState(State newState, State oldState = State::None,
                             BaseCharacter* sender = nullptr,
                             std::shared_ptr<StateTransferData> transferData = nullptr);
    virtual void GetHit(MainCharacter* reason, int dmg, AnimDirection attackDirection, ItemID hitFx,
                        BattleVec3 hitPos);
    virtual void GetHitBySkill(int dmg, AnimDirection attackDirection, ItemID hitFx,
                               BattleVec3 hitPos);
    virtual void OnDie() {}
    virtual bool CheckNotSupportStart(State, const StateTransferData*) { return false; }
    virtual void OnNotSupportStart(State, const StateTransferData*) {}
    virtual bool CheckNotSupportStop(State, const StateTransferData*) { return false; }
    virtual void OnNotSupportStop(State) {}

    State GetState() const { return current_; }
    bool IsSupportState(State s) const;

protected:
    // The base rule of a state change, applied to this object only.
    void ApplyChangeState(State newState, State oldState,
                          std::shared_ptr<StateTransferData> transferData);

private:
    void SetState(State s);
    void AddStateInfo(const StateInfo& info, bool ovveride);
    const StateInfo* FindInfo(State s) const;

    std::vector<StateInfo> machine_;
    State current_ = State::None;
};

}  // namespace mf

/*
 * Runs a character's states as lists of start, update and stop handlers. BaseInit merges the
 * built-in hooks with the authored states into machine_ and enters initState. Later requests pass
 * through ApplyChangeState, which may refuse them, and then SetState, which stops the old state
 * before starting the new one.
 */
#include "characters/BaseCharacter.h"

#include <algorithm>

namespace mf {

void BaseCharacter::BaseInit() {
    LoadConfigData();
    machine_.clear();
    const std::pair<State, std::function<void()>> wired[] = {
        {State::None, nullptr},
        {State::Start, [this] { OnStart(); }},
        {State::Die, [this] { OnDie(); }},
        {State::Win, [this] { OnWin(); }},
        {State::Lose, [this] { OnLose(); }},
        {State::SoloWin, [this] { OnSoLoWin(); }},
    };
    for (const auto& wire : wired) {
        const State label = wire.first;
        const auto& handler = wire.second;
        // An authored entry for one of these six labels is replaced along with its handlers, which
        // also keeps a second BaseInit from piling up duplicates.
        std::erase_if(stateInfos, [&](const StateInfo& i) { return i.state == label; });
        StateInfo info;
        info.state = label;
        if (handler) info.onStart.push_back(handler);
        stateInfos.push_back(std::move(info));
    }
    for (const auto& info : stateInfos) AddStateInfo(info, false);
    Init();
    // Reset first, so that SetState leaves None, whose wired entry has no stop handlers, and not a
    // state left over from an earlier run.
    current_ = State::None;
    SetState(initState);
    IsInit = true;
}

void BaseCharacter::OnUpdate() {
    if (const StateInfo* info = FindInfo(current_))
        for (const auto& f : info->onUpdate) f();
}

bool BaseCharacter::IsSupportState(State s) const {
    return FindInfo(s) != nullptr;
}

const BaseCharacter::StateInfo* BaseCharacter::FindInfo(State s) const {
    for (const auto& i : machine_)
        if (i.state == s) return &i;
    return nullptr;
}

// With ovveride false the first entry for a state stays, so of two authored Move entries the
// earlier one is used.
void BaseCharacter::AddStateInfo(const StateInfo& info, bool ovveride) {
    auto it = std::find_if(machine_.begin(), machine_.end(),
                           [&](const StateInfo& i) { return i.state == info.state; });
    if (it == machine_.end())
        machine_.push_back(info);
    else if (ovveride)
        *it = info;
}

void BaseCharacter::SetState(State s) {
    if (const StateInfo* old = FindInfo(current_))
        for (const auto& f : old->onStop) f();
    current_ = s;
    // The handlers may change the state again; copy them first.
    if (const StateInfo* info = FindInfo(s)) {
        auto handlers = info->onStart;
        for (const auto& f : handlers) f();
    }
}

void BaseCharacter::ChangeState(State newState, State oldState, BaseCharacter*,
                                std::shared_ptr<StateTransferData> transferData) {
    ApplyChangeState(newState, oldState, std::move(transferData));
}

void BaseCharacter::ApplyChangeState(State newState, State oldState,
                                     std::shared_ptr<StateTransferData> transferData) {
    // After Die, a later Win request returns here before it touches transfer data or handlers.
    if (IsDeadState(current_)) return;
    // Stored before any handler runs, so start handlers can look it up under newState.
    transferDataDic[newState] = transferData;
    for (const auto& i : notSupportStateInfos) {
        if (i.state == newState) {
            OnNotSupportStart(newState, transferData.get());
            for (const auto& f : i.onStart) f();
        }
        if (i.state == oldState) {
            OnNotSupportStop(oldState);
            for (const auto& f : i.onStop) f();
        }
    }
    // With setSameState true, asking for the current state restarts it: its stop handlers run,
    // then its start handlers.
    if (IsSupportState(newState) && (setSameState || newState != current_)) SetState(newState);
    transferDataDic[oldState] = nullptr;
}

void BaseCharacter::GetHit(MainCharacter*, int, AnimDirection, ItemID, BattleVec3) {}
void BaseCharacter::GetHitBySkill(int, AnimDirection, ItemID, BattleVec3) {}

}  // namespace mf

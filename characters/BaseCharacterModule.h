// A part of a battle character (its task controller, its animation, its health bar) that
// follows the character's main states: a change asked of a module goes to the character, which
// hands it back to every module.
#pragma once

#include "characters/BaseCharacter.h"

namespace mf {

class MainCharacter;

class BaseCharacterModule : public BaseCharacter {
public:
    MainCharacter* root = nullptr;

    virtual void SetRoot(MainCharacter* r);
    void ChangeState(State newState, State oldState = State::None, BaseCharacter* sender = nullptr,
                     std::shared_ptr<StateTransferData> transferData = nullptr) override;
    // Called once per frame by the character after its own update.
    virtual void Update(float /*deltaTime*/) {}
};

}  // namespace mf

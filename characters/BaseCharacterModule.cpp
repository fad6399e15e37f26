/*
 * Gives a module its character and the character's data, and sends state changes up to that
 * character first.
 */
#include "characters/BaseCharacterModule.h"

#include "characters/MainCharacter.h"

namespace mf {

void BaseCharacterModule::SetRoot(MainCharacter* r) {
    root = r;
    if (r) {
        dataSave = r->dataSave;
        data = r->data;
    }
}

void BaseCharacterModule::ChangeState(State newState, State oldState, BaseCharacter* sender,
                                      std::shared_ptr<StateTransferData> transferData) {
    if (oldState == State::None) oldState = GetState();
    // A sender equal to root marks a change coming down from the character, so it is applied here;
    // forwarding it again would bounce it back.
    if (root && sender != root) {
        root->ChangeState(newState, oldState, sender, std::move(transferData));
        return;
    }
    ApplyChangeState(newState, oldState, std::move(transferData));
}

}  // namespace mf

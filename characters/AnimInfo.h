// One animation of a character (idle, attack, die ...) with its variants in authored order.
#pragma once

#include <vector>

#include "characters/AnimData.h"
#include "characters/AnimDataTypes.h"
#include "characters/CharacterDataModule.h"

namespace mf {

class AnimInfo : public CharacterDataModule {
public:
    AnimID id = AnimID::Idle;
    std::vector<AnimData> animDatas;

    // Same id, a clone of every variant in order.
    AnimInfo Clone() const;
    // Validates every variant and gives it this animation's id.
    void Validate(CharacterData& owner) override;
};

}  // namespace mf

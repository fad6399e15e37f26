/*
 * Captures an effect's normal-speed delay at validation and maps a star offset to its skin
 * switches.
 */
#include "characters/AnimEffect.h"

namespace mf {

void AnimEffect::Validate(CharacterData& owner) {
    CharacterDataModule::Validate(owner);
    delayNormal = delay;
}

bool AnimEffect::EnabledFor(int upStar) const {
    if (upStar < 0) return true;
    if (upStar == 0) return skin0;
    if (upStar == 1) return skin1;
    return skin2;
}

}  // namespace mf

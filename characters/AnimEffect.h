// An effect started with an animation variant: after a delay, one of its effect templates at a
// skeleton bone (optionally following it) and one of its sounds.
#pragma once

#include <string>
#include <vector>

#include "characters/CharacterDataModule.h"
#include "core/ItemID.h"

namespace mf {

class AnimEffect : public CharacterDataModule {
public:
    // The effect exists at upStar 0, 1, >= 2; skin3 and skin4 are carried.
    bool skin0 = true, skin1 = true, skin2 = true, skin3 = true, skin4 = true;
    bool alwayPlay = true;  // plays even when the caller asks for no effects
    bool followBone = false;
    std::string bone;
    float delayNormal = 0;            // delay at time scale 1
    float delay = 0;                  // delay at the current time scale
    std::vector<ItemID> fxItems;      // effect templates; one is chosen at random
    std::vector<std::string> sounds;  // sound names; one is chosen at random

    // The authored delay is the delay at normal speed.
    void Validate(CharacterData& owner) override;

    // Whether the effect exists at this star offset (negative keeps everything).
    bool EnabledFor(int upStar) const;
};

}  // namespace mf

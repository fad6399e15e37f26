// One variant of an animation: its skeleton clip, the moment of its strike, its reach and
// damage, its direction and the effects it starts. A character's private copy of its definition
// holds its own variants; playing one at a time scale rescales its timing fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/AnimDataTypes.h"
#include "characters/AnimEffect.h"
#include "characters/CharacterDataModule.h"

namespace mf {

class AnimData : public CharacterDataModule {
public:
    bool ignoreHit = false;  // carried, not consulted by the battle
    // The variant exists at upStar 0, 1, >= 2; skin3 and skin4 are carried.
    bool skin0 = true, skin1 = true, skin2 = true, skin3 = true, skin4 = true;
    AnimID id = AnimID::Idle;
    AnimDirection direction = AnimDirection::Len;
    std::string name;
    std::vector<std::string> icon;  // sprite names; the first is a skill's icon
    std::string anim;               // the skeleton clip
    float animLength = 0;           // the clip's length in seconds (from the skeleton data)
    float animEventNormal = 0;      // seconds to the strike at time scale 1
    float animEvent = 0;            // the strike at the current time scale
    float attackRange = 1;
    float dmgPercent = 1;  // carried, not consulted
    int dmg = 0;
    float duration = 0;  // clip length at the current time scale
    // Shared with the variant this one was cloned from.
    std::vector<std::shared_ptr<AnimEffect>> effects;

    float TimeScale() const { return timeScale_; }
    // Stores s and rescales: duration = clip length / s, animEvent = animEventNormal / s, and
    // every effect's delay = delayNormal / s. A scale that is not above 0 is refused (logged).
    void SetTimeScale(float s);

    // A new variant with the defaults, then the authored fields and the current timing copied;
    // its animEventNormal is the source's scaled animEvent; the effects list is new but holds
    // the same effects.
    AnimData Clone() const;

    void Validate(CharacterData& owner) override;

    bool EnabledFor(int upStar) const;

private:
    float timeScale_ = 1;
};

}  // namespace mf

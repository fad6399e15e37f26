/*
 * Handles the timing, copying and validation of one animation variant, and tells which star levels
 * it is enabled for.
 */
#include "characters/AnimData.h"

#include <cmath>

#include "engine/Log.h"

namespace mf {

void AnimData::SetTimeScale(float s) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(s > 0) || !std::isfinite(s)) {
        Log::Warn("AnimData {}: time scale {} refused", anim, s);
        return;
    }
    timeScale_ = s;
    // Dividing the unscaled values keeps repeated calls from compounding: a 1.2 s clip at scale 2
    // lasts 0.6 s.
    duration = animLength / s;
    animEvent = animEventNormal / s;
    // Effects are shared with clones, so their delays change there too.
    for (const auto& e : effects)
        if (e) e->delay = e->delayNormal / s;
}

AnimData AnimData::Clone() const {
    AnimData c;
    c.ignoreHit = ignoreHit;
    c.skin0 = skin0;
    c.skin1 = skin1;
    c.skin2 = skin2;
    c.skin3 = skin3;
    c.skin4 = skin4;
    c.id = id;
    c.direction = direction;
    c.name = name;
    c.icon = icon;
    c.anim = anim;
    c.animLength = animLength;
    c.animEvent = animEvent;
    c.attackRange = attackRange;
    c.dmgPercent = dmgPercent;
    c.dmg = dmg;
    c.duration = duration;
    c.animEventNormal = animEvent;
    c.effects = effects;
    return c;
}

void AnimData::Validate(CharacterData& owner) {
    CharacterDataModule::Validate(owner);
    for (const auto& e : effects)
        if (e) e->Validate(owner);
}

bool AnimData::EnabledFor(int upStar) const {
    if (upStar < 0) return true;
    if (upStar == 0) return skin0;
    if (upStar == 1) return skin1;
    return skin2;
}

}  // namespace mf

#pragma once

// The pictures of the four card skills (a car, a snowflake, a ball, a gunner's rifle), drawn in
// the card screen and the unlock popup.

#include "core/ItemID.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiElement.h"

namespace mf {

class SkillArt {
public:
    static void Icon(DrawList& list, ItemID skill, const UiRect& r);
};

}  // namespace mf

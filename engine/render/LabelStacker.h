// Keeps floating labels (damage numbers) that would cover one another readable: a label whose
// box overlaps one placed before it goes just below that one, so two hits landing together show
// as a short stack instead of one smudge of digits.
#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace mf {

class LabelStacker {
public:
    // Forgets the labels placed so far (call once per frame before placing).
    void Clear() { boxes_.clear(); }
    // Places a label of the given box size centred at want (+y up) and returns where to draw
    // it: want, or moved down just clear of every earlier label it would overlap.
    Vec2f Place(Vec2f want, float width, float height);
    // The rough width of a bold label of n characters at the given text size.
    static float EstimateWidth(int chars, float size) { return 0.6f * size * float(chars); }

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes_;
};

}  // namespace mf

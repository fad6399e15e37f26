/*
 * Paints in layers, each over the one before: outline, fill, art, then the painter callback.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace mf {

void UiImage::DrawSelf(DrawList& list) {
    const UiRect& r = localRect();
    if (outlineWidth > 0 && outline.a > 0) {
        float o = outlineWidth;
        list.RoundRect(r.x - o, r.y - o, r.w + 2 * o, r.h + 2 * o, radius > 0 ? radius + o : 0, outline);
    }
    if (fill && color.a > 0) list.RoundRect(r.x, r.y, r.w, r.h, radius, color);
    if (art) {
        float s = std::min(r.w, r.h);
        // The shorter side sets the scale, so art keeps its proportions: a 200 by 100 rect draws
        // it 100 wide, centred.
        list.PushTransform(Affine2::Translate(r.x + r.w / 2, r.y + r.h / 2) * Affine2::Scale(s, s));
        art->Draw(list);
        list.PopTransform();
    }
    if (painter) painter(list, r);
}

}  // namespace mf

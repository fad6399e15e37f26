#include "engine/render/SkeletonDrawer.h"

#include <cmath>

#include "engine/render/Tessellator.h"

namespace mf {

namespace {
thread_local std::vector<SkeletonDrawItem> tItems;
thread_local std::vector<Vec2f> tPts;

// The polygon pushed out by grow along its corners' mitres. Drawn under the fill, its rim is the
// outline: one filled shape where a stroke costs two rings.
const std::vector<Vec2f>& Grown(const std::vector<Vec2f>& p, float grow) {
    thread_local std::vector<Vec2f> mitres;
    Tessellator::Mitres(p, true, mitres);
    // Outward is to the right of a counter-clockwise outline.
    const float out = Tessellator::SignedArea(p) >= 0 ? -grow : grow;
    tPts.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) tPts[i] = p[i] + mitres[i] * out;
    return tPts;
}

void Shape(DrawList& list, const SkeletonAttachment& a, Color c, bool outlinePass) {
    float grow = outlinePass ? a.outlineWidth : 0.0f;
    switch (a.shape) {
        case SkeletonShape::Rect: {
            float w = a.width + 2 * grow, h = a.height + 2 * grow;
            if (a.radius > 0)
                list.RoundRect(-w * 0.5f, -h * 0.5f, w, h, a.radius + grow, c);
            else
                list.Rect(-w * 0.5f, -h * 0.5f, w, h, c);
            break;
        }
        case SkeletonShape::Circle:
            list.Circle({0, 0}, a.radius + grow, c);
            break;
        case SkeletonShape::Polygon:
            if (outlinePass) {
                if (a.points.size() >= 3) list.Polygon(Grown(a.points, grow), c);
            } else {
                list.Polygon(a.points, c);
            }
            break;
        case SkeletonShape::Text:
            break;
    }
}
}  // namespace

void SkeletonDrawer::Draw(DrawList& list, const Skeleton& sk, float alpha, Color tint) {
    tItems.clear();
    sk.CollectDrawList(tItems);
    Affine2 saved = list.Transform();
    float savedAlpha = list.Alpha();
    list.SetAlpha(savedAlpha * alpha);
    for (const auto& item : tItems) {
        const SkeletonAttachment* a = item.attachment;
        if (!a) continue;
        Color c = Multiply(item.color, tint);
        if (a->shape == SkeletonShape::Text) {
            // Labels stay upright and unmirrored: only the position follows the bone.
            Vec2f p = item.transform.Apply({0, 0});
            float s = std::fabs(item.transform.UniformScale());
            list.SetTransform(saved);
            list.Text(p, a->size * s, a->text, c, TextAlign::Center, true, a->outlineWidth > 0);
            continue;
        }
        list.SetTransform(saved * item.transform);
        if (a->outlineWidth > 0) Shape(list, *a, Multiply(item.outline, Color(1, 1, 1, c.a)), true);
        Shape(list, *a, c, false);
    }
    list.SetTransform(saved);
    list.SetAlpha(savedAlpha);
}

}  // namespace mf

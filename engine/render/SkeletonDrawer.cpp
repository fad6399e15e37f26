#include "engine/render/SkeletonDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Tessellator.h"

namespace mf {

namespace {
thread_local std::vector<SkeletonDrawItem> tItems;
thread_local std::vector<Vec2f> tPts;

Vec2f Unit(Vec2f v) {
    float l = v.magnitude();
    return l > 1e-9f ? v * (1.0f / l) : Vec2f{0, 0};
}

// The polygon pushed out by grow along its corners' mitres (a very sharp corner is cut short).
// Drawn under the fill, its rim is the outline: one filled shape where a stroke costs two rings.
const std::vector<Vec2f>& Grown(const std::vector<Vec2f>& p, float grow) {
    const size_t n = p.size();
    const float orient = Tessellator::SignedArea(p) >= 0 ? 1.0f : -1.0f;
    tPts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2f e0 = Unit(p[i] - p[(i + n - 1) % n]), e1 = Unit(p[(i + 1) % n] - p[i]);
        Vec2f n0{e0.y * orient, -e0.x * orient}, n1{e1.y * orient, -e1.x * orient};
        Vec2f nm = Unit(n0 + n1);
        float cosHalf = nm.x * n1.x + nm.y * n1.y;
        tPts[i] = p[i] + nm * (grow / std::max(cosHalf, 0.35f));
    }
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

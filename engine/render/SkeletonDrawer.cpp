#include "engine/render/SkeletonDrawer.h"

#include <cmath>

namespace mf {

namespace {
thread_local std::vector<SkeletonDrawItem> tItems;
thread_local std::vector<Vec2f> tPts;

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
                list.Polyline(a.points, a.outlineWidth * 2, c, true);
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

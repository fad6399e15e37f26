/*
 * Walks the scene's objects and records each active, enabled renderer into the draw list. Layer,
 * order, transform and alpha are set before each Draw call, so a renderer can work in local
 * coordinates and change these without affecting the next one.
 */
#include "engine/render/Renderer2D.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/render/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace mf {

Affine2 Renderer2D::WorldTransformOf(const Transform& t) {
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    return Affine2::TRS({p.x, p.y}, t.rotation(), {s.x, s.y});
}

void Renderer2D::DrawScene(Scene& scene, DrawList& list) {
    list.SetSpace(DrawSpace::World);
    for (GameObject* go : scene.allObjects()) {
        if (go->isDestroyed() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            auto* r = dynamic_cast<Renderer2D*>(c.get());
            if (!r || !r->enabled()) continue;
            list.SetLayer(SortingLayer::GetLayerValueFromName(go->sortingLayerName()),
                          go->sortingOrder());
            if (r->ignoreRotationAndScale) {
                Vec3 p = go->transform().position();
                list.SetTransform(Affine2::Translate(p.x, p.y));
            } else {
                list.SetTransform(WorldTransformOf(go->transform()));
            }
            list.SetAlpha(r->alpha);
            r->Draw(list);
        }
    }
    // The list keeps its state between calls, so later drawing would otherwise inherit the last
    // renderer's transform and alpha.
    list.SetTransform({});
    list.SetAlpha(1);
}

void ShapeRenderer::Draw(DrawList& list) {
    if (art) art->Draw(list, tint);
}

// The transform set by DrawScene is replaced here, so ignoreRotationAndScale has no effect on a
// skeleton.
void SkeletonRenderer::Draw(DrawList& list) {
    if (!animation) return;
    // The skeleton carries its own world placement; draw it from the world origin.
    list.SetTransform({});
    Skeleton& sk = animation->GetSkeleton();
    sk.UpdateWorldTransform();
    SkeletonDrawer::Draw(list, sk, 1.0f, tint);
}

}  // namespace mf

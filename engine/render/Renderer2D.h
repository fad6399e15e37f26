// Base of every component that draws in the world: the frame drawer places it by its object's
// world transform, sorting layer and order, and it draws itself in local coordinates.
#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/VectorArt.h"

namespace mf {

class Scene;
class SkeletonAnimation;

class Renderer2D : public Component {
public:
    float alpha = 1.0f;
    Color tint{1, 1, 1, 1};
    // Drawn without the object's rotation and scale (labels, bars that must stay upright).
    bool ignoreRotationAndScale = false;

    virtual void Draw(DrawList& list) = 0;

    // Draws every active, enabled Renderer2D of the scene into list (world space).
    static void DrawScene(Scene& scene, DrawList& list);
    static Affine2 WorldTransformOf(const Transform& t);
};

// Draws a piece of authored vector art.
class ShapeRenderer : public Renderer2D {
public:
    VectorArtPtr art;
    void Draw(DrawList& list) override;
};

// Draws whatever a callback draws (bars, lines, effects computed in code).
class CustomRenderer : public Renderer2D {
public:
    std::function<void(DrawList&)> draw;
    void Draw(DrawList& list) override {
        if (draw) draw(list);
    }
};

// Draws a skeleton animation held elsewhere (the character's animation module owns it).
class SkeletonRenderer : public Renderer2D {
public:
    SkeletonAnimation* animation = nullptr;
    void Draw(DrawList& list) override;
};

}  // namespace mf

// Root of one interface layer (HUD, popups, flying coins, loader): lays out and draws its widget
// tree in canvas units over the world, in order of sortingOrder, and finds what the pointer or a
// script's "tap NAME" hits.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/render/DrawList.h"

namespace mf {

class Scene;
class UiElement;
class UiButton;
class GameObject;

class UiCanvas : public Component {
public:
    int sortingOrder = 0;

    // Canvas size in units (960 tall, as wide as the screen's shape); set by the game.
    static void SetCanvasSize(float w, float h);
    static Vec2 CanvasSize();

    // Lays out and draws every active canvas of the scene (screen space, after the world).
    static void DrawScene(Scene& scene, DrawList& list);
    // Lays out only (hit tests and taps use the last layout; call before them when nothing drew).
    static void LayoutScene(Scene& scene);
    // The front-most raycast target under the canvas point, or nullptr.
    static UiElement* HitTest(Scene& scene, Vec2 canvasPoint);
    // The active button with this object name, front-most first; nullptr if none is shown.
    static UiButton* FindButton(Scene& scene, std::string_view name);
    static std::vector<UiCanvas*> SortedCanvases(Scene& scene);
    // A second scene whose canvases join every scene's (the objects kept across loads).
    static void SetSharedScene(Scene* scene);

private:
    void Layout(GameObject& go, const Affine2& parentXf, const UiRect& parentRect, float alpha,
                DrawList* list, std::vector<UiRect>& clips);
};

}  // namespace mf

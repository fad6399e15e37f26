/*
 * Lays out, draws and searches the widget trees of all enabled canvases. Layout walks each tree
 * from the root down and stores every element's rectangle, transform and opacity; hit tests then
 * read those stored values, so a layout must have run before them. Drawing goes from back to
 * front, and both searches go the opposite way, so what is on top is found first. The canvas size
 * and the shared scene are global to all canvases.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiElement.h"

namespace mf {

namespace {
Vec2 gCanvas{540, 960};
// Not owned. It must be reset with SetSharedScene before that scene is destroyed, since
// SortedCanvases dereferences it.
Scene* gShared = nullptr;

// Tries the children from last to first, then the object itself, because later siblings are drawn
// over earlier ones and children over their parent. An element that clips its children rules out
// its whole subtree when p lies outside it.
UiElement* HitIn(GameObject& go, Vec2 p) {
    if (!go.activeInHierarchy()) return nullptr;
    UiElement* self = go.GetComponent<UiElement>();
    if (self && self->clipChildren && !self->ContainsCanvasPoint(p)) return nullptr;
    const auto& kids = go.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (UiElement* hit = HitIn((*it)->gameObject(), p)) return hit;
    // drawAlpha includes the parents' fading from the last layout, so a widget in a faded-out
    // popup doesn't catch the pointer.
    if (self && self->enabled() && self->raycastTarget && self->drawAlpha() > 0.01f &&
        self->ContainsCanvasPoint(p))
        return self;
    return nullptr;
}

// Same front-to-back walk as HitIn, but by name: if two buttons share it, the one drawn last wins.
// A button that is not interactable is still returned; callers find that out from CanClick.
UiButton* FindIn(GameObject& go, std::string_view name) {
    if (!go.activeInHierarchy()) return nullptr;
    const auto& kids = go.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (UiButton* b = FindIn((*it)->gameObject(), name)) return b;
    if (go.name() == name)
        if (auto* b = go.GetComponent<UiButton>(); b && b->enabled()) return b;
    return nullptr;
}
}  // namespace

void UiCanvas::SetCanvasSize(float w, float h) { gCanvas = {w, h}; }
Vec2 UiCanvas::CanvasSize() { return gCanvas; }

void UiCanvas::SetSharedScene(Scene* scene) { gShared = scene; }

// Gives the drawing order, lowest sortingOrder first.
std::vector<UiCanvas*> UiCanvas::SortedCanvases(Scene& scene) {
    auto all = scene.FindObjectsOfType<UiCanvas>();
    // Without the second test, passing the shared scene itself would list its canvases twice.
    if (gShared && gShared != &scene)
        for (UiCanvas* c : gShared->FindObjectsOfType<UiCanvas>()) all.push_back(c);
    std::erase_if(all, [](UiCanvas* c) { return !c->enabled(); });
    // Stable, so at equal sortingOrder the shared canvases stay behind the scene's own in the list
    // and are therefore drawn over them.
    std::stable_sort(all.begin(), all.end(),
                     [](UiCanvas* a, UiCanvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

// Places one object inside its parent's rectangle pr, then recurses. An object without an enabled
// element hands pr, transform and alpha on unchanged. With a null list, positions are computed but
// nothing is drawn.
void UiCanvas::Layout(GameObject& go, const Affine2& parentXf, const UiRect& pr, float alpha,
                      DrawList* list, std::vector<UiRect>& clips) {
    if (!go.activeInHierarchy()) return;
    Affine2 xf = parentXf;
    UiRect rect = pr;
    float a = alpha;
    UiElement* el = go.GetComponent<UiElement>();
    if (el && el->enabled()) {
        if (el->stretch) {
            rect = {pr.x + el->margin, pr.y + el->margin, pr.w - 2 * el->margin, pr.h - 2 * el->margin};
        } else {
            // Puts the pivot at the anchor point plus pos. In a 540x960 parent, anchor and pivot
            // (0.5, 0.5), pos 0 and size 100x40 give x = 270 - 50 = 220 and y = 480 - 20 = 460.
            rect = {pr.x + pr.w * el->anchor.x + el->pos.x - el->size.x * el->pivot.x,
                    pr.y + pr.h * el->anchor.y + el->pos.y - el->size.y * el->pivot.y, el->size.x,
                    el->size.y};
        }
        Vec3 s = go.transform().localScale();
        float ps = el->PressScale();
        float px = rect.x + rect.w * el->pivot.x, py = rect.y + rect.h * el->pivot.y;
        // Moving the pivot to the origin and back makes the scale act around it. A pressed button
        // 100 wide with a centred pivot shrinks to 94, losing 3 on either side.
        xf = parentXf * Affine2::Translate(px, py) * Affine2::Scale(s.x * ps, s.y * ps) *
             Affine2::Translate(-px, -py);
        a = alpha * el->alpha;
        el->local_ = rect;
        el->toCanvas_ = xf;
        el->drawAlpha_ = a;
        if (list && a > 0.003f) {
            list->SetTransform(xf);
            list->SetAlpha(a);
            el->DrawSelf(*list);
        }
    }
    // Kept in a local so that the pop after the children matches the push, even if a widget
    // changes its flags while drawing.
    bool clip = el && el->enabled() && el->clipChildren;
    if (clip && list) {
        UiRect c = el->CanvasRect();
        if (!clips.empty()) {  // intersect with the enclosing clip
            const UiRect& o = clips.back();
            float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
            float x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
            // Clips that don't overlap would give a negative size; clamping to 0 hides the content
            // instead.
            c = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        clips.push_back(c);
        list->SetClip(c);
    }
    // Children: copy, a widget may reorder siblings while drawing.
    std::vector<Transform*> kids = go.transform().children();
    for (Transform* k : kids) Layout(k->gameObject(), xf, rect, a, list, clips);
    if (clip && list) {
        clips.pop_back();
        // Restores the enclosing clip for the siblings that follow, or none at the outermost
        // level.
        list->SetClip(clips.empty() ? std::nullopt : std::optional<UiRect>(clips.back()));
    }
}

void UiCanvas::DrawScene(Scene& scene, DrawList& list) {
    list.SetSpace(DrawSpace::Screen);
    std::vector<UiRect> clips;
    for (UiCanvas* c : SortedCanvases(scene)) {
        list.SetLayer(1000 + c->sortingOrder, 0);
        c->Layout(c->gameObject(), Affine2{}, {0, 0, gCanvas.x, gCanvas.y}, 1.0f, &list, clips);
        list.SetClip(std::nullopt);
    }
    // Resets the list's state so that later drawing doesn't inherit the last widget's transform
    // and opacity.
    list.SetTransform({});
    list.SetAlpha(1);
}

void UiCanvas::LayoutScene(Scene& scene) {
    std::vector<UiRect> clips;
    for (UiCanvas* c : SortedCanvases(scene))
        c->Layout(c->gameObject(), Affine2{}, {0, 0, gCanvas.x, gCanvas.y}, 1.0f, nullptr, clips);
}

UiElement* UiCanvas::HitTest(Scene& scene, Vec2 p) {
    auto canvases = SortedCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (UiElement* hit = HitIn((*it)->gameObject(), p)) return hit;
    return nullptr;
}

UiButton* UiCanvas::FindButton(Scene& scene, std::string_view name) {
    auto canvases = SortedCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (UiButton* b = FindIn((*it)->gameObject(), name)) return b;
    return nullptr;
}

}  // namespace mf

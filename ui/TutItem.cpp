/*
 * Keeps a list of living tutorial markers and finds the one a step can point at. A marker joins
 * the list in its constructor and leaves it in its destructor, so lookups walk plain pointers.
 * Attach returns the existing marker when the object already has one for that step, and clicks on
 * a marked button go out through GameEvent::OnClickTutUI.
 */
#include "ui/TutItem.h"

#include <algorithm>

#include "core/GameEvent.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiElement.h"

namespace mf {

std::vector<TutItem*>& TutItem::Live() {
    static std::vector<TutItem*> items;
    return items;
}

TutItem::~TutItem() {
    std::erase(Live(), this);
}

TutItem* TutItem::Attach(UiElement& element, TutUI ui) {
    GameObject& go = element.gameObject();
    for (TutItem* t : Live())
        if (&t->gameObject() == &go && t->tutUI == ui) return t;
    auto* item = go.AddComponent<TutItem>(ui);
    if (auto* b = go.GetComponent<UiButton>()) {
        // The observer holds a Ref, not the pointer, so a click after the marker is gone raises
        // nothing.
        Ref<TutItem> ref(item);
        b->AddClickObserver([ref] {
            if (TutItem* t = ref.Get()) GameEvent::OnClickTutUI.Invoke(t->tutUI);
        });
    }
    return item;
}

TutItem* TutItem::FindShown(TutUI ui) {
    const auto& live = Live();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->tutUI == ui && (*it)->Shown()) return *it;
    return nullptr;
}

UiElement* TutItem::element() const {
    return gameObject().GetComponent<UiElement>();
}

bool TutItem::Shown() const {
    if (!enabled() || !gameObject().activeInHierarchy()) return false;
    if (auto* b = gameObject().GetComponent<UiButton>()) return b->CanClick();
    return element() != nullptr;
}

UiRect TutItem::Rect() const {
    UiElement* e = element();
    return e ? e->CanvasRect() : UiRect{};
}

Vec2 TutItem::HandPoint() const {
    UiElement* e = element();
    // Without an element there is no centre, so the offset alone is returned.
    if (!e) return point;
    // A little right of and below the centre: the finger leaves the element's caption readable.
    const UiRect r = e->CanvasRect();
    return e->CanvasCenter() + Vec2(r.w * 0.32f, r.h * 0.1f) + point;
}

}  // namespace mf

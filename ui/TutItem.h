// Marks an interface element the tutorial can point at: the tutorial finds the shown item of a
// step, leaves its rectangle uncovered by the blocker and puts the hand on its point; a click on
// a marked button raises OnClickTutUI with the item's TutUI.
#pragma once

#include <vector>

#include "core/TutUI.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/render/DrawList.h"

namespace mf {

class UiElement;

class TutItem : public Component {
public:
    explicit TutItem(TutUI ui) : tutUI(ui) { Live().push_back(this); }
    ~TutItem() override;

    TutUI tutUI;
    // Moves the hand's point, in canvas units.
    Vec2 point{0, 0};

    // Adds a marker for ui to the element's object unless it already carries one for it.
    static TutItem* Attach(UiElement& element, TutUI ui);
    // The shown item of that step (front-most canvas last made), or nullptr.
    static TutItem* FindShown(TutUI ui);

    UiElement* element() const;
    // Active in the hierarchy, and a button can be pressed.
    bool Shown() const;
    // The element's rectangle on the canvas and the hand's point, from the last layout.
    UiRect Rect() const;
    Vec2 HandPoint() const;

private:
    static std::vector<TutItem*>& Live();
};

}  // namespace mf

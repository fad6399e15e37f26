// An on/off switch: a click flips isOn and reports the new value.
#pragma once

#include <functional>

#include "engine/ui/UiButton.h"

namespace mf {

class UiToggle : public UiButton {
public:
    bool isOn = false;
    Color onColor{0.3f, 0.78f, 0.31f, 1};
    Color offColor{0.45f, 0.45f, 0.5f, 1};
    std::function<void(bool)> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    bool Click() override;
    void DrawSelf(DrawList& list) override;
};

}  // namespace mf

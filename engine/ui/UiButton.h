// A pressable widget: found by its object's name (the harness taps "btnPlay"), runs its click
// listeners when pressed and released over it while interactable, and shrinks a little while held.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/UiImage.h"

namespace mf {

class UiButton : public UiImage {
public:
    UiButton() { raycastTarget = true; }

    bool interactable = true;
    bool pressed = false;
    // Canvas point of the click being run (the pointer's release; a scripted tap sets the
    // button's centre).
    Vec2 clickPoint{};

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Replaces every listener by fn (a popup's close button).
    void SetListener(std::function<void()> fn) {
        listeners_.clear();
        listeners_.push_back(std::move(fn));
    }
    size_t listenerCount() const { return listeners_.size(); }
    // Runs after the listeners of every click; SetListener and RemoveAllListeners leave it (a
    // marker on the button that must hear about clicks whoever owns the button's action).
    void AddClickObserver(std::function<void()> fn) { observers_.push_back(std::move(fn)); }

    // Shown, interactable and not switched off by a UiGroup above it.
    bool CanClick() const;
    // Runs the listeners when CanClick; returns whether it did.
    virtual bool Click();

    float PressScale() const override { return pressed ? 0.94f : 1.0f; }
    void DrawSelf(DrawList& list) override;

private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::function<void()>> observers_;
};

}  // namespace mf

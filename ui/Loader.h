// The loading overlay kept for the whole run: an opaque splash with the game's title, a progress
// bar and an animated "Loading" text during start-up, and a plain overlay fading over every
// later scene load, through which the new board can already be played.
#pragma once

#include <string>

#include "engine/Routine.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/UiElement.h"

namespace mf {

class UiImage;
class UiText;

class Loader : public UiElement {
public:
    UiImage* splashBG = nullptr;
    UiElement* objProgress = nullptr;
    float slider = 0;  // progress 0..1
    UiText* txtLoading = nullptr;
    static constexpr float txtLoadingDelay = 0.2f;
    int loadingCounter = 0;

    static Loader* Instance() { return instance_; }
    // Makes the overlay in the persistent scene (once).
    static Loader* Create();

    Loader();
    ~Loader() override;
    void OnEnable() override;
    void Update() override;

    void FakeLoading();
    void LoadScene(const std::string& sceneName);
    bool loading() const { return loading_; }
    // The four forms of the text: "Loading", "Loading.", "Loading..", "Loading...".
    static std::string LoadingText(int i);

private:
    Routine TextRoutine();
    Routine LoadRoutine(std::string sceneName);
    void MoveSlider(float to, float seconds);
    RoutineHandle textRoutine_;
    float sliderFrom_ = 0, sliderTo_ = 0, sliderTime_ = 0, sliderDur_ = 0;
    bool loading_ = false;
    UiElement* title_ = nullptr;  // the game's title art, shown only at the start
    UiText* titleText_ = nullptr;
    static inline Loader* instance_ = nullptr;
};

}  // namespace mf

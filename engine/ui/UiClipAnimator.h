// The clip player of a widget (a popup's "Open" and "Close", the HUD's "HideUI"): named clips of
// a given length, each a function of the clip's progress 0..1, run in real time by default so
// they play while the battle is paused.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

namespace mf {

class UiClipAnimator : public Component {
public:
    struct Clip {
        float length = 0.25f;
        std::function<void(float t)> apply;  // t from 0 to 1
    };
    bool realtime = true;

    void AddClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Starts the clip from its beginning (applies t = 0 at once); unknown names do nothing.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return !current_.empty(); }
    const std::string& currentClip() const { return current_.empty() ? last_ : current_; }
    // Length of the clip playing now (or last played), 0 without one.
    float CurrentClipLength() const;
    float ClipLength(const std::string& name) const;
    // Jumps the current clip to its end.
    void Finish();

    void Update() override;

    // The standard popup clips on a widget: "Open" grows from 0.7 and fades in with a slight
    // overshoot, "Close" shrinks and fades out.
    static void AddPopupClips(UiClipAnimator& anim, class UiElement& target);

private:
    std::map<std::string, Clip> clips_;
    std::string current_, last_;
    float time_ = 0;
};

}  // namespace mf

// Plays an object's animation clips by its own short names, and lets a looping clip finish its
// cycle ("complete") instead of stopping mid-way; with ignoreTimeScale the clip keeps running
// while the game is paused.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/AnimationPlayer.h"

namespace mf {

class ContentAnimation : public Component {
public:
    struct Clip {
        std::string name;
        std::optional<AnimationPlayer::Clip> clip;
        bool operator==(const Clip& o) const { return name == o.name; }
    };

    std::vector<Clip> clips;
    bool ignoreTimeScale = false;
    std::optional<std::string> current_clip;

    void Awake() override;
    void Update() override;

    // Rebuilds the name map from clips (entries without a clip are skipped) and registers every
    // mapped clip with the player under the clip's own name.
    void PutAnimations();
    void Play(const std::string& clip_name);
    // Plays as Play; the returned condition holds while that clip plays (co_await WaitWhile(...)).
    // For an unknown name, or without a player, it does not hold.
    std::function<bool()> PlayAndWait(const std::string& clip_name);
    void Stop(const std::string& clip_name);
    void Stop();
    // Lets the clip run on to near the end of its cycle (within 0.1 s), rewinds it to 0 and one
    // frame later stops it.
    void Complete(const std::string& clip_name);
    // Waits until no clip plays, then plays this one.
    void CompleteAndPlay(const std::string& clip_name);
    bool IsPlaying(const std::string& clip_name) const;
    bool IsPlaying() const;
    const Clip* Item(const std::string& name) const;

    AnimationPlayer* player() const;

private:
    Routine CompleteRoutine(std::string clip_name);
    Routine CompleteAndPlayRoutine(std::string clip_name);
    const AnimationPlayer::Clip* Mapped(const std::string& clip_name) const;
    std::map<std::string, AnimationPlayer::Clip> map_;
};

}  // namespace mf

// The clip player of a scene object: named clips of a given length that loop or play once, each
// applying itself as a function of its time, advanced by game time every frame. ContentAnimation
// drives it by the object's own clip names.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

namespace mf {

class AnimationPlayer : public Component {
public:
    struct Clip {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        std::function<void(float time)> apply;  // time from 0 to length
    };

    // Registers (or replaces) a clip under a name.
    void AddClip(const Clip& clip, const std::string& name);
    bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Starts the clip from its beginning, stopping the others; false for an unknown name.
    bool Play(const std::string& name);
    void Stop(const std::string& name);
    void Stop();
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    // The clip's running time (it keeps counting on a looping clip), and setting it.
    float Time(const std::string& name) const;
    void SetTime(const std::string& name, float time);
    float Length(const std::string& name) const;

    // Advances a playing clip by seconds (the frame's game time, or real time when the game is
    // paused and the caller wants it to run).
    void Advance(const std::string& name, float seconds);
    void Update() override;

private:
    struct State {
        Clip clip;
        float time = 0;
        bool playing = false;
    };
    void Apply(State& s);
    std::map<std::string, State> clips_;
};

}  // namespace mf

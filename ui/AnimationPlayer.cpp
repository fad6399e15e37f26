/*
 * Keeps named clips with a running time and a playing flag, and poses the object by handing each
 * clip its time. Play, SetTime and Advance all go through Apply, which maps the running time into
 * the clip's length. Update advances the playing clips by game time.
 */
#include "ui/AnimationPlayer.h"

#include <cmath>

#include "engine/Time.h"

namespace mf {

void AnimationPlayer::AddClip(const Clip& clip, const std::string& name) {
    clips_[name] = State{clip, 0, false};
}

bool AnimationPlayer::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    // Reached only for a known name, so a wrong one leaves the current clip running. Playing the
    // current clip again restarts it.
    for (auto& [n, s] : clips_) s.playing = false;
    it->second.time = 0;
    it->second.playing = true;
    Apply(it->second);
    return true;
}

void AnimationPlayer::Stop(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) it->second.playing = false;
}

void AnimationPlayer::Stop() {
    for (auto& [n, s] : clips_) s.playing = false;
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second.playing;
}

bool AnimationPlayer::IsPlaying() const {
    for (const auto& [n, s] : clips_)
        if (s.playing) return true;
    return false;
}

float AnimationPlayer::Time(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.time;
}

void AnimationPlayer::SetTime(const std::string& name, float time) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    it->second.time = time;
    Apply(it->second);
}

float AnimationPlayer::Length(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.clip.length;
}

void AnimationPlayer::Apply(State& s) {
    if (!s.clip.apply) return;
    float len = s.clip.length;
    float t = s.time;
    // With length 1, a time of 2.25 becomes 0.25 on a looping clip and 1 on a single one.
    if (len > 0) t = s.clip.loop ? std::fmod(t, len) : std::min(t, len);
    s.clip.apply(t);
}

void AnimationPlayer::Advance(const std::string& name, float seconds) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second.playing) return;
    State& s = it->second;
    s.time += seconds;
    Apply(s);
    // Checked after Apply, so a single clip shows its final pose before it stops.
    if (!s.clip.loop && s.time >= s.clip.length) s.playing = false;
}

void AnimationPlayer::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    for (auto& [n, s] : clips_)
        if (s.playing) Advance(n, dt);
}

}  // namespace mf

/*
 * Translates an object's short clip names into the animation player's own names and forwards play,
 * stop and query calls under those. PutAnimations must have filled the map first; a name it lacks
 * is ignored. The current short name is remembered for the Stop without a name and for running the
 * clip during a pause. The finishing operations are routines that check again each frame.
 */
#include "ui/ContentAnimation.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"

namespace mf {

void ContentAnimation::Awake() {
    PutAnimations();
}

AnimationPlayer* ContentAnimation::player() const {
    return gameObject().GetComponent<AnimationPlayer>();
}

void ContentAnimation::PutAnimations() {
    map_.clear();
    AnimationPlayer* p = player();
    for (const Clip& c : clips) {
        if (!c.clip) continue;
        // With two entries of the same name the later one is mapped, whereas Item returns the
        // first.
        map_[c.name] = *c.clip;
        if (p) p->AddClip(*c.clip, c.clip->name);
    }
}

const AnimationPlayer::Clip* ContentAnimation::Mapped(const std::string& clip_name) const {
    auto it = map_.find(clip_name);
    // The pointer leads into the map and is good only until PutAnimations clears it.
    return it == map_.end() ? nullptr : &it->second;
}

const ContentAnimation::Clip* ContentAnimation::Item(const std::string& name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void ContentAnimation::Play(const std::string& clip_name) {
    const AnimationPlayer::Clip* c = Mapped(clip_name);
    if (!c) return;
    current_clip = clip_name;
    if (AnimationPlayer* p = player()) p->Play(c->name);
}

std::function<bool()> ContentAnimation::PlayAndWait(const std::string& clip_name) {
    Play(clip_name);
    const AnimationPlayer::Clip* c = Mapped(clip_name);
    AnimationPlayer* p = player();
    if (!c || !p) return [] { return false; };
    Ref<AnimationPlayer> ref(p);
    // The condition copies the clip's name and looks the player up through the Ref on each call,
    // so a wait ends once the player is gone.
    return [ref, name = c->name] {
        AnimationPlayer* q = ref.Get();
        return q && q->IsPlaying(name);
    };
}

void ContentAnimation::Stop(const std::string& clip_name) {
    const AnimationPlayer::Clip* c = Mapped(clip_name);
    if (!c) return;
    if (AnimationPlayer* p = player()) p->Stop(c->name);
    current_clip.reset();
}

void ContentAnimation::Stop() {
    // The argument refers to the string inside current_clip, so the named Stop must reset that
    // only after its last use of the name.
    if (current_clip) Stop(*current_clip);
}

void ContentAnimation::Complete(const std::string& clip_name) {
    if (!Mapped(clip_name) || !gameObject().activeInHierarchy()) return;
    StartRoutine(CompleteRoutine(clip_name));
}

// The name is taken by value because the routine runs on after the caller's string may be gone.
Routine ContentAnimation::CompleteRoutine(std::string clip_name) {
    const AnimationPlayer::Clip* c = Mapped(clip_name);
    std::string name = c ? c->name : clip_name;
    AnimationPlayer* p = player();
    if (!p) co_return;
    while (true) {
        float len = p->Length(name);
        // The remainder is the time into the present cycle. For a 2 s clip, time 3.5 gives 1.5 and
        // the wait goes on; time 4.05 gives 0.05 and ends it. A clip of zero length ends it at
        // once.
        float rest = len > 0 ? std::fmod(p->Time(name), len) : 0.0f;
        if (rest <= 0.1f || !p->IsPlaying(name)) break;
        co_await NextFrame();
        // The player is fetched again after each wait, since it may have been removed in between.
        p = player();
        if (!p) co_return;
    }
    // The frame between rewinding and stopping lets the first pose show, so the object does not
    // rest in a mid-cycle pose.
    p->SetTime(name, 0);
    co_await NextFrame();
    if ((p = player())) p->Stop(name);
    current_clip.reset();
}

void ContentAnimation::CompleteAndPlay(const std::string& clip_name) {
    if (!Mapped(clip_name) || !gameObject().activeInHierarchy()) return;
    StartRoutine(CompleteAndPlayRoutine(clip_name));
}

// Waits for whatever the player is playing, including clips not started through this component.
Routine ContentAnimation::CompleteAndPlayRoutine(std::string clip_name) {
    while (IsPlaying()) co_await NextFrame();
    Play(clip_name);
}

bool ContentAnimation::IsPlaying(const std::string& clip_name) const {
    const AnimationPlayer::Clip* c = Mapped(clip_name);
    AnimationPlayer* p = player();
    return c && p && p->IsPlaying(c->name);
}

bool ContentAnimation::IsPlaying() const {
    AnimationPlayer* p = player();
    return p && p->IsPlaying();
}

void ContentAnimation::Update() {
    // Paused game: the current clip runs on in real time.
    if (!ignoreTimeScale || Time::timeScale() != 0.0f || !current_clip) return;
    const AnimationPlayer::Clip* c = Mapped(*current_clip);
    AnimationPlayer* p = player();
    // At a time scale of 0 the scaled step is 0 too, so the clip is moved on by the unscaled one.
    if (c && p && p->IsPlaying(c->name)) p->Advance(c->name, Time::unscaledDeltaTime());
}

}  // namespace mf

/*
 * Stores tweens in reusable slots and steps them through the slot list order_. Add claims a slot
 * and returns a handle made of manager id, slot and generation; the handle methods look the tween
 * up again on each call, so calls on a finished one do nothing. Tick counts down the delay, lets
 * Begin record the start value, has Apply write the eased value and ends with Complete, which
 * frees the slot. A kill that completes takes the same path from Begin to Complete at once.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace mf {

// State of one slot. The settings hold raw pointers to the animated value; the target and owner
// refs tell whether those may still be followed.
struct TweenManager::Item {
    Settings settings;
    Ref<Object> target;
    Ref<GameObject> owner;
    std::function<void()> onUpdate;
    // Begin fills whichever of startV, startC and startF the kind uses; the others keep their
    // defaults.
    Vec3 startV{};
    Color startC{};
    float startF = 0.0f;
    // Seconds into the current loop, not since the tween began.
    double elapsed = 0.0;
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loopsDone = 0;
    // Changes each time the slot is reused, so that a handle to an earlier tween no longer
    // matches.
    uint32_t generation = 0;
    bool live = false;
    bool started = false;
    bool realtime = false;
};

namespace {
// Indexed by manager id. Entry 0 stays null, so a default-constructed handle resolves to no
// manager.
std::vector<TweenManager*>& Managers() {
    static std::vector<TweenManager*> managers(1);  // id 0 is never used
    return managers;
}

// Offset factor of a punch: vibrato half sine waves under a falling line. With vibrato 10 and
// elasticity 1, t = 0.05 gives 0.95 and t = 0.15 gives -0.85; elasticity 0 flattens the negative
// swings to 0. Both ends return exactly 0, so a punch finishes on its start value.
float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    float s = std::sin(t * std::numbers::pi_v<float> * float(vibrato < 1 ? 1 : vibrato));
    if (s < 0.0f) s *= elasticity;
    return (1.0f - t) * s;
}
}  // namespace

TweenManager::TweenManager() {
    auto& m = Managers();
    id_ = static_cast<uint32_t>(m.size());
    m.push_back(this);
}

TweenManager::~TweenManager() {
    // The entry is cleared, not erased: ids are indexes, and handles that outlive the manager must
    // find null here.
    Managers()[id_] = nullptr;
}

TweenManager* TweenManager::FromId(uint32_t id) {
    auto& m = Managers();
    return id < m.size() ? m[id] : nullptr;
}

TweenHandle TweenManager::Add(Settings settings) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(items_.size());
        items_.emplace_back();
    }
    Item& t = items_[slot];
    // Taken before the slot is reset below. 0 is skipped on wrap-around because default handles
    // carry it.
    uint32_t gen = t.generation + 1;
    if (gen == 0) gen = 1;
    t = Item{};
    t.generation = gen;
    t.live = true;
    t.target = Ref<Object>(settings.target);
    t.owner = Ref<GameObject>(settings.owner);
    // PunchCurve needs plain progress; the default OutQuad would bunch the swings at the start.
    if (settings.kind == Kind::PunchScale || settings.kind == Kind::PunchPosition)
        t.ease = Ease::Linear;
    t.settings = std::move(settings);
    order_.push_back(slot);
    ++live_;
    return TweenHandle(id_, slot, gen);
}

// Does not compare the manager id, so the caller must have picked this manager through the
// handle's own id.
TweenManager::Item* TweenManager::Find(const TweenHandle& h) {
    if (h.slot_ >= items_.size()) return nullptr;
    Item& t = items_[h.slot_];
    return (t.live && t.generation == h.generation_) ? &t : nullptr;
}

// Both refs are needed: the target may be a component, and an owner that still resolves but is
// marked destroyed counts as dead.
bool TweenManager::TargetAlive(const Item& t) const {
    if (!t.target.Get()) return false;
    GameObject* g = t.owner.Get();
    return g && !g->isDestroyed();
}

// Runs after the delay, not in Add, so the tween starts from wherever the value has got to by
// then. The target must be alive, as its pointers are followed.
void TweenManager::Begin(Item& t) {
    t.started = true;
    Settings& s = t.settings;
    switch (s.kind) {
        case Kind::Move:
        case Kind::MoveX:
        case Kind::MoveY:
            t.startV = s.transform->position();
            break;
        case Kind::LocalMove:
        case Kind::PunchPosition:
            t.startV = s.transform->localPosition();
            break;
        case Kind::Scale:
        case Kind::PunchScale:
            t.startV = s.transform->localScale();
            break;
        case Kind::Rotate:
            t.startF = s.transform->localRotation();
            break;
        case Kind::Alpha:
            t.startF = *s.value;
            break;
        case Kind::ColorAlpha:
            t.startF = s.color->a;
            break;
        case Kind::ColorRgba:
            t.startC = *s.color;
            break;
        case Kind::Float:
            t.startF = s.from;
            break;
        case Kind::Delay:
            break;
    }
}

// Takes eased progress, where 0 is the start value and 1 the end. It writes from the recorded
// start, not from the previous frame, so errors do not build up.
void TweenManager::Apply(Item& t, float e) {
    Settings& s = t.settings;
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    switch (s.kind) {
        case Kind::Move:
            s.transform->SetPosition(Vec3::Lerp(t.startV, s.to, e));
            break;
        case Kind::MoveX: {
            // The position is read afresh so that only x is replaced; a MoveY on the same
            // transform can run alongside.
            Vec3 p = s.transform->position();
            p.x = lerp(t.startV.x, s.to.x, e);
            s.transform->SetPosition(p);
            break;
        }
        case Kind::MoveY: {
            Vec3 p = s.transform->position();
            p.y = lerp(t.startV.y, s.to.y, e);
            s.transform->SetPosition(p);
            break;
        }
        case Kind::LocalMove:
            s.transform->SetLocalPosition(Vec3::Lerp(t.startV, s.to, e));
            break;
        case Kind::Scale:
            s.transform->SetLocalScale(Vec3::Lerp(t.startV, s.to, e));
            break;
        case Kind::Rotate:
            s.transform->SetLocalRotation(lerp(t.startF, s.to.x, e));
            break;
        case Kind::PunchScale:
            s.transform->SetLocalScale(t.startV + s.to * PunchCurve(e, s.vibrato, s.elasticity));
            break;
        case Kind::PunchPosition:
            s.transform->SetLocalPosition(t.startV + s.to * PunchCurve(e, s.vibrato, s.elasticity));
            break;
        case Kind::Alpha:
            *s.value = lerp(t.startF, s.to.x, e);
            break;
        case Kind::ColorAlpha:
            s.color->a = lerp(t.startF, s.to.x, e);
            break;
        case Kind::ColorRgba:
            *s.color = Color::Lerp(t.startC, s.toColor, e);
            break;
        case Kind::Float:
            if (s.setter) s.setter(lerp(t.startF, s.to.x, e));
            break;
        case Kind::Delay:
            break;
    }
}

// Retires the tween before its callback runs, so its handle already reads as inactive there. The
// callback is moved out first because resetting the settings would destroy it.
void TweenManager::Complete(size_t slot, bool runCallback) {
    Item& t = items_[slot];
    std::function<void()> cb = std::move(t.settings.onComplete);
    t.live = false;
    t.settings = Settings{};
    t.onUpdate = nullptr;
    free_.push_back(static_cast<uint32_t>(slot));
    --live_;
    if (runCallback && cb) cb();  // items_ may grow here: no reference to t after this
}

void TweenManager::Tick() {
    // Counted up front: entries that callbacks append are not visited in this pass.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order_[i];
        if (!items_[slot].live) continue;
        if (!TargetAlive(items_[slot])) {
            Complete(slot, false);
            continue;
        }
        Item& t = items_[slot];
        // Steps of 1/60 s do not add up to whole seconds exactly: a tiny slack keeps a 1 s
        // tween at 60 steps.
        constexpr double kSlack = 1e-6;
        double dt = t.realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (t.delay > 0.0) {
            t.delay -= dt;
            if (t.delay > kSlack) continue;
            // Time left over from the delay goes into the tween: with 0.01 s to wait and a step of
            // 0.016 s, it starts 0.006 s in.
            dt = t.delay < 0.0 ? -t.delay : 0.0;
            t.delay = 0.0;
        }
        if (!t.started) Begin(t);
        t.elapsed += dt;
        const double d = t.settings.duration;
        bool finished = false;
        if (t.elapsed >= d - kSlack) {
            bool moreLoops = t.loops < 0 || t.loopsDone + 1 < t.loops;
            // A tween of no duration finishes on its first pass even when set to loop for ever,
            // since there is no length to wrap around.
            if (moreLoops && d > 0.0) {
                ++t.loopsDone;
                // Overshoot carries into the next loop: at 0.51 s of a 0.5 s loop, 0.01 s remains.
                // The max covers a loop ended early by the slack, where the remainder is negative.
                t.elapsed = std::max(0.0, std::fmod(t.elapsed - d, d));
                if (t.loopType == LoopType::Restart) Apply(t, 1.0f);
            } else {
                finished = true;
            }
        }
        if (finished) {
            // loopsDone leaves out the loop now ending. A yoyo of 2 loops arrives with 1, an odd
            // count, and so ends on the start value.
            bool reversed = t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1);
            Apply(t, reversed ? 0.0f : 1.0f);
            if (t.onUpdate) t.onUpdate();
            // The update callback may have killed this tween; completing it again would free the
            // slot twice and miscount live_.
            if (items_[slot].live) Complete(slot, true);
            continue;
        }
        float p = d > 0.0 ? static_cast<float>(t.elapsed / d) : 1.0f;
        // Odd yoyo loops run backwards. Turning progress before easing makes the way back retrace
        // the way out.
        if (t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1)) p = 1.0f - p;
        Apply(t, EaseEvaluate(t.ease, p));
        if (t.onUpdate) {
            // Called through a copy, as the callback may kill this tween, which clears onUpdate,
            // or add one, which may move items_.
            auto cb = t.onUpdate;
            cb();
        }
    }
    // Complete leaves order_ alone, so entries whose slot is no longer live are squeezed out here,
    // with the rest kept in order.
    size_t j = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t slot = order_[i];
        if (items_[slot].live) order_[j++] = slot;
    }
    order_.resize(j);
}

int TweenManager::Kill(const Object& target, bool byOwner, bool complete) {
    int killed = 0;
    // Walks by index because a completion callback can add tweens and so reallocate order_.
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t slot = order_[i];
        Item& t = items_[slot];
        if (!t.live) continue;
        bool match = byOwner ? (t.owner.Get() == &target) : (t.target.Get() == &target);
        if (!match) continue;
        ++killed;
        if (complete && TargetAlive(t)) {
            // A tween still waiting out its delay has no start value yet. Without this, a
            // completed PunchScale would set the scale to 0 instead of leaving it as it was.
            if (!t.started) Begin(t);
            Apply(t, 1.0f);
            Complete(slot, true);
        } else {
            Complete(slot, false);
        }
    }
    return killed;
}

void TweenManager::KillAll() {
    for (uint32_t slot : order_) {
        if (items_[slot].live) Complete(slot, false);
    }
    order_.clear();
}

void TweenManager::MoveTweensOf(const GameObject& owner, TweenManager& destination) {
    // Adding to the same manager would grow order_ and items_ while the loop below uses them.
    if (&destination == this) return;
    for (uint32_t slot : order_) {
        Item& t = items_[slot];
        if (!t.live || t.owner.Get() != &owner) continue;
        TweenHandle h = destination.Add(t.settings);
        Item* moved = destination.Find(h);
        uint32_t gen = moved->generation;
        *moved = t;
        // The copy carries over progress, start values and callbacks, but the generation must stay
        // the one Add issued for the destination slot.
        moved->generation = gen;
        // Ends the source entry without OnComplete, which now belongs to the moved tween. Handles
        // given out earlier name this manager and stop matching.
        Complete(slot, false);
    }
}

// ---- handle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetRealtime(bool realtime) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) t->realtime = realtime;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) {
            // 0 loops counts as one run; a negative count repeats without end.
            t->loops = loops == 0 ? 1 : loops;
            t->loopType = type;
        }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) t->settings.onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto* m = TweenManager::FromId(manager_))
        if (auto* t = m->Find(*this)) t->onUpdate = std::move(callback);
    return *this;
}

// Does for one tween what TweenManager::Kill does for each match. With the target gone, even
// complete = true only frees the slot, without OnComplete.
void TweenHandle::Kill(bool complete) {
    auto* m = TweenManager::FromId(manager_);
    if (!m) return;
    auto* t = m->Find(*this);
    if (!t) return;
    if (complete && m->TargetAlive(*t)) {
        if (!t->started) m->Begin(*t);
        m->Apply(*t, 1.0f);
        m->Complete(slot_, true);
    } else {
        m->Complete(slot_, false);
    }
}

bool TweenHandle::IsActive() const {
    auto* m = TweenManager::FromId(manager_);
    return m && m->Find(*this) != nullptr;
}

}  // namespace mf

/*
 * Drives coroutines across frames through entries drawn from one pool that all schedulers share.
 * Start binds a routine to an entry and runs it to its first wait; the Suspend functions record in
 * the current entry which coroutine to resume and when. Tick resumes the entries whose condition
 * holds, and Finish unlinks an entry and destroys its coroutine. Pool and current entry have no
 * lock, so calls must stay on one thread.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace mf {

namespace detail {

// One started routine. root is the outermost coroutine, whose frame Finish destroys; leaf is the
// innermost one, which Resume continues. They differ while a nested routine is waiting.
struct RoutineEntry {
    enum class Kind : uint8_t { NextFrame, GameTime, RealTime, Until };
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    std::function<bool()> pred;
    // An absolute time, on the game clock for GameTime and on the unscaled clock for RealTime.
    double until = 0.0;
    // The frame in which the wait began; Tick skips the entry until a later frame.
    uint64_t frame = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t orderIndex = 0;
    Kind kind = Kind::NextFrame;
    bool executing = false;
    bool stopRequested = false;
    bool live = false;
};

namespace {
// A deque keeps its elements in place when it grows at the end, so the entry pointers in order_
// and g_current stay valid.
std::deque<RoutineEntry>& Entries() {
    static std::deque<RoutineEntry> entries(1);  // slot 0 is never used
    return entries;
}
std::vector<uint32_t>& FreeEntries() {
    static std::vector<uint32_t> free;
    return free;
}
RoutineEntry* g_current = nullptr;

RoutineEntry* Alloc() {
    auto& entries = Entries();
    auto& free = FreeEntries();
    RoutineEntry* e;
    if (!free.empty()) {
        e = &entries[free.back()];
        free.pop_back();
    } else {
        entries.emplace_back();
        e = &entries.back();
        e->slot = static_cast<uint32_t>(entries.size() - 1);
    }
    // Finish raises the generation too: a first use runs as 1, ends as 2, and the next use gets 3,
    // so an old handle fails Lookup both between uses and after reuse. Zero is skipped on
    // wrap-around.
    if (++e->generation == 0) e->generation = 1;
    e->live = true;
    e->stopRequested = false;
    e->executing = false;
    return e;
}

RoutineEntry* Lookup(uint32_t slot, uint32_t generation) {
    auto& entries = Entries();
    if (slot == 0 || slot >= entries.size()) return nullptr;
    RoutineEntry& e = entries[slot];
    return (e.live && e.generation == generation) ? &e : nullptr;
}

// Without a current entry there is nowhere to record the wait and nothing would resume the
// coroutine, so this aborts.
RoutineEntry& Current() {
    if (!g_current) {
        std::fputs("mf: a routine awaited outside the routine scheduler\n", stderr);
        std::abort();
    }
    return *g_current;
}
}  // namespace

RoutineEntry* CurrentRoutineEntry() {
    return g_current;
}

void SetLeaf(RoutineEntry* e, std::coroutine_handle<> leaf) {
    if (!e) e = &Current();
    e->leaf = leaf;
}

void SuspendNextFrame(std::coroutine_handle<> h) {
    RoutineEntry& e = Current();
    e.leaf = h;
    e.kind = RoutineEntry::Kind::NextFrame;
    e.frame = Time::frameCount();
}

void SuspendGameTime(std::coroutine_handle<> h, double seconds) {
    RoutineEntry& e = Current();
    e.leaf = h;
    e.kind = RoutineEntry::Kind::GameTime;
    e.frame = Time::frameCount();
    // At time 2.0 a wait of 0.5 is due at 2.5. Zero or negative seconds are due at once, yet the
    // frame stamp still holds the routine until the next frame.
    e.until = Time::time() + seconds;
}

void SuspendRealTime(std::coroutine_handle<> h, double seconds) {
    RoutineEntry& e = Current();
    e.leaf = h;
    e.kind = RoutineEntry::Kind::RealTime;
    e.frame = Time::frameCount();
    e.until = Time::unscaledTime() + seconds;
}

void SuspendUntil(std::coroutine_handle<> h, std::function<bool()>&& pred) {
    RoutineEntry& e = Current();
    e.leaf = h;
    e.kind = RoutineEntry::Kind::Until;
    e.frame = Time::frameCount();
    e.pred = std::move(pred);
}

}  // namespace detail

using detail::RoutineEntry;

// A nested routine makes its parent the leaf again and transfers straight to it, without a trip
// through Tick. A root has no parent, so control returns to Resume, which then sees root.done().
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    std::coroutine_handle<> parent = h.promise().parent;
    if (parent) {
        if (RoutineEntry* e = detail::CurrentRoutineEntry()) e->leaf = parent;
        return parent;
    }
    return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
    RoutineEntry* e = detail::Lookup(slot_, generation_);
    // A routine that was stopped while executing reports false at once, though its frame lives
    // until it suspends.
    return e && !e->stopRequested;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner && (!owner->gameObject_ || !owner->gameObject_->activeInHierarchy() ||
                  owner->gameObject_->isDestroyed())) {
        Log::Warn("routine not started: object '{}' is inactive",
                  owner->gameObject_ ? owner->gameObject_->name() : std::string("?"));
        // release() has taken the frame out of the Routine, so a refused start must destroy it by
        // hand. None of its body has run, because routines start suspended.
        h.destroy();
        return {};
    }
    // Compacts when more than 64 holes fill over half the list: 65 holes in 129 places do, in 130
    // they do not. Tick walks order_ by index, so it must not shift meanwhile.
    if (!ticking_ && holes_ > 64 && holes_ * 2 > order_.size()) Compact();
    RoutineEntry* e = detail::Alloc();
    e->root = h;
    e->leaf = h;
    e->owner = owner;
    e->scheduler = this;
    e->orderIndex = static_cast<uint32_t>(order_.size());
    order_.push_back(e);
    ++live_;
    if (owner) owner->routines_.push_back(e->slot);
    // Taken before Resume, which may finish the routine and change the generation; the returned
    // handle is then already stale.
    RoutineHandle handle(e->slot, e->generation);
    Resume(e);
    return handle;
}

void RoutineScheduler::Resume(RoutineEntry* e) {
    // A running routine can start another, so calls nest and the outer entry has to be restored
    // afterwards.
    RoutineEntry* previous = detail::g_current;
    detail::g_current = e;
    e->executing = true;
    e->kind = RoutineEntry::Kind::NextFrame;
    e->frame = Time::frameCount();
    e->leaf.resume();
    // Must be cleared before Finish, which only flags an executing entry for later.
    e->executing = false;
    detail::g_current = previous;
    if (e->root.done() || e->stopRequested) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry* e) {
    if (!e->live) return;
    if (e->executing) {
        e->stopRequested = true;  // freed as soon as it suspends
        return;
    }
    Routine::Handle root = e->root;
    // Only an error that left the root is logged here; a nested routine's error is rethrown into
    // its parent by the awaiter.
    if (root.done() && root.promise().error) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& ex) {
            Log::Error("routine of '{}' failed: {}",
                       e->owner ? e->owner->gameObject().name() : std::string("scene"), ex.what());
        } catch (...) {
            Log::Error("routine failed with an unknown exception");
        }
    }
    if (e->owner) {
        auto& list = e->owner->routines_;
        auto it = std::find(list.begin(), list.end(), e->slot);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    // Uses the entry's own scheduler, not this: the running routine may have been handed over by
    // MoveOwnedTo, and then the other list and counters apply.
    RoutineScheduler* s = e->scheduler;
    // Leaves a hole instead of erasing, so a Tick in progress and the other entries' orderIndex
    // values stay correct.
    s->order_[e->orderIndex] = nullptr;
    ++s->holes_;
    --s->live_;
    e->root = {};
    e->leaf = {};
    e->pred = nullptr;
    e->owner = nullptr;
    e->scheduler = nullptr;
    e->live = false;
    e->stopRequested = false;
    if (++e->generation == 0) e->generation = 1;
    detail::FreeEntries().push_back(e->slot);
    root.destroy();  // last: the frame's locals may call back into the engine
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineEntry* e = detail::Lookup(handle.slot(), handle.generation());
    // A handle whose routine belongs to another scheduler is ignored.
    if (e && e->scheduler == this) Finish(e);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Walks the owner's list from the back without copying it (a pooled object stops its
    // routines on every kill): Finish swaps the last slot into the freed one, and a routine that
    // is running now stays listed until it suspends.
    auto& list = owner.routines_;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) {  // a finished routine's frame stopped others of this owner
            // Say five are listed and finishing index 4 also stops three others: one is left, i
            // arrives as 3, is set to 1, and the next pass visits index 0.
            i = list.size();
            continue;
        }
        RoutineEntry& e = detail::Entries()[list[i]];
        if (e.live && e.owner == &owner) Finish(&e);
    }
}

// The wait state travels unchanged, so a pending wait carries on. The entries go to the end of the
// destination's order, and the owner's slot list stays as it is.
void RoutineScheduler::MoveOwnedTo(Component& owner, RoutineScheduler& destination) {
    if (&destination == this) return;
    auto& entries = detail::Entries();
    for (uint32_t slot : owner.routines_) {
        RoutineEntry& e = entries[slot];
        if (!e.live || e.scheduler != this) continue;
        order_[e.orderIndex] = nullptr;
        ++holes_;
        --live_;
        e.scheduler = &destination;
        e.orderIndex = static_cast<uint32_t>(destination.order_.size());
        destination.order_.push_back(&e);
        ++destination.live_;
    }
    if (!ticking_) Compact();
}

void RoutineScheduler::StopEverything() {
    // The size is read again on each pass, so a routine started by a dying frame's destructor is
    // stopped as well.
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i]) Finish(order_[i]);
    }
    if (!ticking_) Compact();
}

void RoutineScheduler::Tick() {
    ticking_ = true;
    const uint64_t frame = Time::frameCount();
    // The small slack lets a clock sum that rounding left a hair below the due time still count as
    // reached.
    const double now = Time::time() + 1e-7;
    const double real = Time::unscaledTime() + 1e-7;
    // Fixed before the loop: routines started meanwhile are appended past n and wait for the next
    // call.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = order_[i];
        // A wait begun in frame 7 is skipped by a Tick in frame 7 and first tested in frame 8. The
        // null check passes over holes.
        if (!e || e->executing || e->frame >= frame) continue;
        bool ready = false;
        switch (e->kind) {
            case RoutineEntry::Kind::NextFrame:
                ready = true;
                break;
            case RoutineEntry::Kind::GameTime:
                ready = now >= e->until;
                break;
            case RoutineEntry::Kind::RealTime:
                ready = real >= e->until;
                break;
            case RoutineEntry::Kind::Until:
                ready = !e->pred || e->pred();
                if (ready) e->pred = nullptr;
                break;
        }
        if (ready && e->live && !e->stopRequested) Resume(e);
    }
    ticking_ = false;
    if (holes_ > 0) Compact();
}

// Closes the holes in place and keeps start order: [A, null, B] becomes [A, B], and B's orderIndex
// goes from 2 to 1, which Finish relies on to clear the right place.
void RoutineScheduler::Compact() {
    size_t j = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        if (RoutineEntry* e = order_[i]) {
            e->orderIndex = static_cast<uint32_t>(j);
            order_[j++] = e;
        }
    }
    order_.resize(j);
    holes_ = 0;
}

}  // namespace mf

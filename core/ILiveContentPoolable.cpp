/*
 * Moves pooled instances in and out of the shared query lists and times their automatic death.
 * Initialize enters the lists and starts the lifetime; Leave undoes both and is the common part of
 * Kill and DestroyObj. Lifetimes wait in one static list that TickAutoKill scans, and the use
 * counter tells it which entries belong to an earlier use.
 */
#include "core/ILiveContentPoolable.h"

#include <algorithm>

#include "core/ContentPoolable.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace mf {

namespace {

std::vector<ILiveContentPoolable*> kNoList;

bool Valid(QueryID id) {
    return id >= QueryID::AllEnemy && id < QueryID::Max;
}

QueryID ReadQueryID(const JsonReader& r) {
    return r.AsEnum<QueryID>({{"AllEnemy", QueryID::AllEnemy},
                              {"Enemy", QueryID::Enemy},
                              {"Player", QueryID::Player},
                              {"AllCharacter", QueryID::AllCharacter}},
                             false);
}

}  // namespace

ILiveContentPoolable::~ILiveContentPoolable() {
    if (inQuery_) {
        for (auto& list : queryContent) std::erase(list, this);
        inQuery_ = false;
    }
    // Lifetime entries hold raw pointers that TickAutoKill dereferences, so none may outlive its
    // object.
    std::erase_if(autoKills_, [this](const AutoKillEntry& e) { return e.object == this; });
    if (inPool_)
        if (ContentPoolable* registry = registry_.Get()) registry->ForgetPooled(this);
}

std::vector<ILiveContentPoolable*>& ILiveContentPoolable::ListOf(QueryID id) {
    if (!Valid(id)) {
        kNoList.clear();
        return kNoList;
    }
    return queryContent[static_cast<std::size_t>(id)];
}

void ILiveContentPoolable::InitAll() {
    for (auto& list : queryContent) {
        // With the flag cleared, a later kill of an instance that is still live skips the lists
        // and raises no change event.
        for (ILiveContentPoolable* p : list) p->inQuery_ = false;
        list.clear();
    }
    for (auto& e : OnContentChanged) e.RemoveAllListeners();
}

void ILiveContentPoolable::AddListener(QueryID queryID, ListenerKey key,
                                       std::function<void()> action) {
    if (!Valid(queryID)) {
        Log::Error("no query list {} to listen to", static_cast<int>(queryID));
        return;
    }
    OnContentChanged[static_cast<std::size_t>(queryID)].AddListener(key, std::move(action));
}

void ILiveContentPoolable::RemoveListener(QueryID queryID, ListenerKey key) {
    if (Valid(queryID)) OnContentChanged[static_cast<std::size_t>(queryID)].RemoveListener(key);
}

void ILiveContentPoolable::Initialize() {
    ILiveContent::Initialize();
    if (isQuery) {
        // This runs before ILiveContent::Add marks the instance live, so change listeners find it
        // in the list while IsLive() is still false.
        inQuery_ = true;
        for (QueryID q : queryIndexs) {
            if (!Valid(q)) continue;
            queryContent[static_cast<std::size_t>(q)].push_back(this);
            OnContentChanged[static_cast<std::size_t>(q)].Invoke();
        }
    }
    StartAutoKill();
    OnSpawnEvent.Invoke();
    // Also drops listeners added during the raise, since Invoke has already merged them.
    OnSpawnEvent.RemoveAllListeners();
}

void ILiveContentPoolable::OnSpawn() {
    StartAutoKill();
}

void ILiveContentPoolable::StartAutoKill() {
    // Both OnSpawn and Initialize come here; the pending flag keeps it to one entry per use, timed
    // from the first call. A liveTime of 0 means no automatic kill.
    if (!autoKill || !(liveTime > 0.0f) || autoKillPending_) return;
    autoKillPending_ = true;
    autoKills_.push_back({this, use_, Time::time() + liveTime});
}

void ILiveContentPoolable::OnAutoDestroy() {
    Kill();
}

void ILiveContentPoolable::TickAutoKill(double now) {
    for (std::size_t i = 0; i < autoKills_.size();) {
        // A copy, because the kill below may run code that adds lifetimes and reallocates the
        // vector.
        const AutoKillEntry e = autoKills_[i];
        // With liveTime 2, a spawn at 10 is due at 12. If the object is killed at 11 and reused,
        // its use_ has moved on and the old entry is discarded without killing the new use.
        const bool stale = e.object->use_ != e.use;
        const bool due = !stale && now >= e.deadline;
        if (stale || due) {
            // The last entry takes this slot, so i stays put and that entry is examined next.
            autoKills_[i] = autoKills_.back();
            autoKills_.pop_back();
            if (due) {
                e.object->autoKillPending_ = false;
                e.object->OnAutoDestroy();
            }
        } else {
            ++i;
        }
    }
}

void ILiveContentPoolable::Leave() {
    // Comes before the live_ test because an object handed out but not yet added can already have
    // a lifetime running.
    ++use_;
    autoKillPending_ = false;  // the pending lifetime is stale now
    if (!live_) return;
    if (inQuery_) {
        inQuery_ = false;
        for (QueryID q : queryIndexs) {
            if (!Valid(q)) continue;
            auto& list = queryContent[static_cast<std::size_t>(q)];
            // Removes one occurrence per listed id, matching the one push in Initialize, so an id
            // listed twice stays balanced.
            auto it = std::find(list.begin(), list.end(), this);
            if (it == list.end()) continue;
            list.erase(it);
            OnContentChanged[static_cast<std::size_t>(q)].Invoke();
        }
    }
    RemoveFromAll();
    OnKill();
    OnDespawnEvent.Invoke();
    OnDespawnEvent.RemoveAllListeners();
}

void ILiveContentPoolable::Kill() {
    if (inPool_) return;
    Leave();
    if (ContentPoolable* registry = registry_.Get())
        registry->ReturnToPool(this);
    else if (!gameObject().isDestroyed())
        GameObject::Destroy(&gameObject());
}

void ILiveContentPoolable::DestroyObj() {
    if (inPool_) return;
    Leave();
    GameObject::Destroy(&gameObject());
}

void ILiveContentPoolable::KillEverything() {
    // Done first so that the kills below notify nobody.
    for (auto& e : OnContentChanged) e.RemoveAllListeners();
    ILiveContent::KillEverything();
    for (auto& list : queryContent) {
        // Covers instances that ILiveContent::KillEverything dropped without killing after its
        // last pass.
        for (ILiveContentPoolable* p : list) p->inQuery_ = false;
        list.clear();
    }
}

void ILiveContentPoolable::ReadFields(ILiveContentPoolable& c, PrefabReader& r) {
    r.ReadOptional("isQuery", c.isQuery);
    if (auto list = r.Optional("queryIndexs")) {
        // A list in the file replaces the previous ids instead of adding to them.
        c.queryIndexs.clear();
        for (const JsonReader& e : list->Elements()) c.queryIndexs.push_back(ReadQueryID(e));
    }
    r.ReadOptional("autoKill", c.autoKill);
    r.ReadOptional("liveTime", c.liveTime);
    if (c.liveTime < 0) r.FailAt("liveTime", "a lifetime cannot be negative");
}

}  // namespace mf

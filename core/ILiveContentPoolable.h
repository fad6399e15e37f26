#pragma once

// A live instance that the content registry's object pool recycles. It can enter the query lists
// (read or watched by other objects), kill itself after a fixed lifetime, and tells listeners
// when it is handed out and when it goes back.
//
// Lifecycle: in the pool (inactive) -> handed out by Spawn (active) -> live after Add (in `all`
// and its query lists) -> Kill (out of every list, back in the pool, inactive).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/Event.h"
#include "core/ILiveContent.h"
#include "core/QueryID.h"
#include "engine/Ref.h"

namespace mf {

class ContentPoolable;
class PrefabReader;

class ILiveContentPoolable : public ILiveContent {
public:
    // Fields set on each template.
    bool isQuery = false;
    std::vector<QueryID> queryIndexs;
    bool autoKill = false;
    float liveTime = 0.0f;

    // One-shot per use: listeners run once and are then removed.
    Event<> OnSpawnEvent;
    Event<> OnDespawnEvent;

    static constexpr int kQueryLists = static_cast<int>(QueryID::Max);
    // The query lists, indexed by QueryID value.
    static inline std::array<std::vector<ILiveContentPoolable*>, kQueryLists> queryContent;
    // Raised whenever an instance enters or leaves that list.
    static inline std::array<Event<>, kQueryLists> OnContentChanged;

    ~ILiveContentPoolable() override;

    // Empties the four query lists and their change events (the battle scene start).
    static void InitAll();

    // Leaves every list, then goes back to the pool at once (destroyed if it has no pool).
    void Kill() override;
    // Leaves every list, then is destroyed instead of recycled.
    void DestroyObj();
    void Initialize() override;

    // The pool hands the object out.
    virtual void OnSpawn();
    // The lifetime is over: kills the object.
    virtual void OnAutoDestroy();
    // The object went back to the pool.
    virtual void OnDespawn() {}

    using ILiveContent::GetAll;
    // The instances of kind T in one query list, in list order, filtered lazily. Do not change
    // the list while walking it.
    template <class T>
    class KindView;
    template <class T>
    static KindView<T> GetAll(QueryID id) {
        return KindView<T>(ListOf(id));
    }
    // The same over several lists, concatenated in the order given (an instance in two of the
    // lists comes twice).
    template <class T>
    static std::vector<T*> GetAll(std::initializer_list<QueryID> ids) {
        std::vector<T*> out;
        for (QueryID id : ids)
            for (T* t : GetAll<T>(id)) out.push_back(t);
        return out;
    }

    static void AddListener(QueryID queryID, ListenerKey key, std::function<void()> action);
    static void RemoveListener(QueryID queryID, ListenerKey key);

    // Drops every change listener, then kills every live instance.
    static void KillEverything();

    // Kills the instances whose lifetime is over (the registry calls it once per frame).
    static void TickAutoKill(double now);

    // Reads isQuery, queryIndexs, autoKill and liveTime from a template's component JSON; the
    // readers of derived components call it first.
    static void ReadFields(ILiveContentPoolable& c, PrefabReader& r);

    // Waiting in its pool.
    bool InPool() const { return inPool_; }

private:
    friend class ContentPoolable;

    static std::vector<ILiveContentPoolable*>& ListOf(QueryID id);
    void Leave();
    void StartAutoKill();

    struct AutoKillEntry {
        ILiveContentPoolable* object;
        std::uint32_t use;
        double deadline;
    };
    static inline std::vector<AutoKillEntry> autoKills_;

    Ref<ContentPoolable> registry_;
    std::uint32_t templateIndex_ = 0;
    std::uint32_t use_ = 0;  // bumped by every kill: cancels pending lifetimes
    bool inPool_ = false;
    bool inQuery_ = false;
    bool autoKillPending_ = false;
};

// What GetAll<T>(id) walks: the list's entries that are a T, found as the walk reaches them.
template <class T>
class ILiveContentPoolable::KindView {
public:
    explicit KindView(const std::vector<ILiveContentPoolable*>& list) : list_(&list) {}

    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const std::vector<ILiveContentPoolable*>* list, std::size_t at)
            : list_(list), at_(at) {
            Settle();
        }
        T* operator*() const { return current_; }
        iterator& operator++() {
            ++at_;
            Settle();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void Settle() {
            current_ = nullptr;
            for (; list_ && at_ < list_->size(); ++at_)
                if ((current_ = dynamic_cast<T*>((*list_)[at_]))) return;
        }
        const std::vector<ILiveContentPoolable*>* list_ = nullptr;
        std::size_t at_ = 0;
        T* current_ = nullptr;
    };

    iterator begin() const { return iterator(list_, 0); }
    iterator end() const { return iterator(list_, list_->size()); }

private:
    const std::vector<ILiveContentPoolable*>* list_;
};

}  // namespace mf

#pragma once

// A synchronous multicast event with typed arguments: the building block of the global events.
// Listeners are compared by key (object and method, or an owner pointer and tag), so removing one
// that is not registered does nothing, and Subscribe (remove, then add) registers it exactly once
// however often its owner is set up. A raise calls every listener registered when it started;
// listeners added during a raise run from the next raise, removed ones are skipped at once. A raise
// allocates nothing.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace mf {

// Identifies a listener: the object that registered it and which of its handlers it is.
struct ListenerKey {
    const void* owner = nullptr;
    const void* tag = nullptr;

    ListenerKey() = default;
    ListenerKey(const void* o) : owner(o) {}  // NOLINT: implicit on purpose
    ListenerKey(const void* o, const void* t) : owner(o), tag(t) {}
    bool operator==(const ListenerKey&) const = default;
};

namespace detail {
template <auto Method>
inline constexpr char kMethodTag = 0;
}

class EventBase {
public:
    virtual ~EventBase() = default;
    virtual void RemoveAllListeners() = 0;
    virtual std::size_t ListenerCount() const = 0;
};

template <class... Args>
class Event final : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends a listener (a key may be added twice, like a delegate).
    void AddListener(ListenerKey key, Handler handler) {
        if (!handler) return;
        (raising_ > 0 ? pending_ : listeners_).push_back({key, std::move(handler), false});
    }
    // The member function Method of obj, keyed by (obj, Method).
    template <auto Method, class T>
    void AddListener(T* obj) {
        AddListener(MethodKey<Method>(obj), [obj](Args... args) { (obj->*Method)(args...); });
    }

    // Removes the most recently added listener with that key; nothing if there is none.
    void RemoveListener(ListenerKey key) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
            if (it->key == key) {
                pending_.erase(std::next(it).base());
                return;
            }
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (!it->removed && it->key == key) {
                Remove(it);
                return;
            }
    }
    template <auto Method, class T>
    void RemoveListener(T* obj) {
        RemoveListener(MethodKey<Method>(obj));
    }

    // Remove, then add: the listener is registered once.
    void Subscribe(ListenerKey key, Handler handler) {
        RemoveListener(key);
        AddListener(key, std::move(handler));
    }
    template <auto Method, class T>
    void Subscribe(T* obj) {
        RemoveListener<Method>(obj);
        AddListener<Method>(obj);
    }

    void RemoveAllListeners() override {
        pending_.clear();
        if (raising_ > 0) {
            for (auto& l : listeners_) l.removed = true;
            dirty_ = true;
        } else {
            listeners_.clear();
        }
    }

    std::size_t ListenerCount() const override {
        std::size_t n = pending_.size();
        for (const auto& l : listeners_) n += l.removed ? 0 : 1;
        return n;
    }

    bool HasListener(ListenerKey key) const {
        for (const auto& l : pending_)
            if (l.key == key) return true;
        for (const auto& l : listeners_)
            if (!l.removed && l.key == key) return true;
        return false;
    }

    void Invoke(Args... args) {
        const std::size_t count = listeners_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i)
            if (!listeners_[i].removed) listeners_[i].handler(args...);
        if (--raising_ == 0) Settle();
    }

    template <auto Method, class T>
    static ListenerKey MethodKey(T* obj) {
        return ListenerKey(static_cast<const void*>(obj), &detail::kMethodTag<Method>);
    }

private:
    struct Listener {
        ListenerKey key;
        Handler handler;
        bool removed;
    };

    template <class It>
    void Remove(It it) {
        if (raising_ > 0) {
            it->removed = true;
            dirty_ = true;
        } else {
            listeners_.erase(std::next(it).base());
        }
    }

    void Settle() {
        if (dirty_) {
            std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
            dirty_ = false;
        }
        if (!pending_.empty()) {
            for (auto& l : pending_) listeners_.push_back(std::move(l));
            pending_.clear();
        }
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace mf

// The observable value holders of a character definition: its hit points (an int) and move
// speed (a float). Every write notifies the listeners after the value has changed, so the
// character and its health bar react to each hit; a copy takes the value only, never the
// listeners, so a character's private copy does not talk to the definition's listeners.
#pragma once

#include <utility>

#include "core/Event.h"

namespace mf {

template <class T>
class Observable {
public:
    using Handler = typename Event<T>::Handler;

    Observable() = default;
    explicit Observable(T v) : value_(v) {}
    Observable(const Observable& o) : value_(o.value_) {}
    Observable& operator=(const Observable& o) {
        value_ = o.value_;  // the listeners stay those of this holder
        return *this;
    }

    T Value() const { return value_; }
    // Writes and then calls every listener with the new value (also when it did not change).
    void SetValue(T v) {
        value_ = v;
        changed_.Invoke(value_);
    }

    // A key registers once: adding a key that is already there replaces its handler.
    void AddListener(ListenerKey key, Handler handler) {
        changed_.Subscribe(key, std::move(handler));
    }
    void RemoveListener(ListenerKey key) { changed_.RemoveListener(key); }
    void RemoveAllListeners() { changed_.RemoveAllListeners(); }
    std::size_t ListenerCount() const { return changed_.ListenerCount(); }

    // An independent holder with the same value and no listeners.
    Observable Clone() const { return Observable(value_); }

private:
    T value_{};
    Event<T> changed_;
};

using ObservableInt = Observable<int>;
using ObservableFloat = Observable<float>;

}  // namespace mf

#pragma once

// Base of every live instance made by the content registry. Keeps the list of all live
// instances, in emission order, so that a whole battle can be wiped at once.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace mf {

class ILiveContent : public Component {
public:
    // Every live instance, in the order they were emitted.
    static inline std::vector<ILiveContent*> all;

    // The template this instance was made from; null for a template itself.
    ILiveContent* original = nullptr;

    ~ILiveContent() override;

    // Leaves the live list and goes away (a poolable instance goes back to its pool instead).
    virtual void Kill();
    // Runs when the instance enters the live list (Add).
    virtual void Initialize() {}
    // Runs when the instance leaves the live list.
    virtual void OnKill() {}

    // Initialises the clone, then appends it to `all`.
    static void Add(ILiveContent* clone);

    // Every live instance of kind T, in emission order.
    template <class T>
    static std::vector<T*> GetAll() {
        std::vector<T*> out;
        for (ILiveContent* c : all)
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Kills every live instance (on a copy of `all`), then empties `all`.
    static void KillEverything();

    // In `all` now.
    bool IsLive() const { return live_; }

protected:
    // Removes this instance from `all` (if it is there).
    void RemoveFromAll();

    bool live_ = false;
};

}  // namespace mf

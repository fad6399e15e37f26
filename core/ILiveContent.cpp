#include "core/ILiveContent.h"

#include <algorithm>

namespace mf {

ILiveContent::~ILiveContent() {
    RemoveFromAll();
}

void ILiveContent::RemoveFromAll() {
    if (!live_) return;
    live_ = false;
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
}

void ILiveContent::Kill() {
    if (!live_) return;
    RemoveFromAll();
    OnKill();
    GameObject::Destroy(&gameObject());
}

void ILiveContent::Add(ILiveContent* clone) {
    if (!clone || clone->live_) return;
    clone->Initialize();
    clone->live_ = true;
    all.push_back(clone);
}

void ILiveContent::KillEverything() {
    // A kill may emit something new (an effect on death); those go in the next pass.
    for (int pass = 0; pass < 8 && !all.empty(); ++pass) {
        const std::vector<ILiveContent*> copy = all;
        for (ILiveContent* c : copy)
            if (c->live_) c->Kill();
    }
    for (ILiveContent* c : all) c->live_ = false;
    all.clear();
}

}  // namespace mf

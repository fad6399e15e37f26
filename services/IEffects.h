#pragma once

// The visual effects the match and the battle start by template id at a point of the board
// (world units): merge bursts, hits, muzzle flashes. The battle scene's version puts them in the
// pool the renderer draws; NullEffects and RecordingEffects serve headless runs and tests.

#include <vector>

#include "core/ItemID.h"

namespace mf {

class IEffects {
public:
    virtual ~IEffects() = default;
    virtual void Emit(ItemID fx, float x, float y) = 0;
};

class NullEffects final : public IEffects {
public:
    void Emit(ItemID, float, float) override {}
};

class RecordingEffects final : public IEffects {
public:
    struct Emitted {
        ItemID fx;
        float x, y;
    };
    std::vector<Emitted> emitted;

    void Emit(ItemID fx, float x, float y) override { emitted.push_back({fx, x, y}); }
};

}  // namespace mf

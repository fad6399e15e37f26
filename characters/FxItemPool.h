// The pool of live visual effects of one battle: the battle scene's host owns it and binds it to
// its world, where CharacterAnim and the battle emit into it; it recycles finished items, and the
// renderer reads the live ones.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "characters/FxItem.h"

namespace mf {

class FxItemPool {
public:
    // Sounds of spawned items; nothing plays without it.
    std::function<void(std::string_view)> playSound;
    // Authored lifetimes and clips by template (defaults: 1 s, no clip).
    struct Template {
        float lifetime = 1.0f;
        std::vector<std::string> clips;
    };
    std::vector<std::pair<ItemID, Template>> templates;

    // A fresh item of that template at the origin (no bone followed, scale 1).
    FxItem* Emit(ItemID id);
    void Update(float dt);
    void Clear();

    std::vector<const FxItem*> Live() const;
    std::size_t LiveCount() const;

private:
    std::vector<std::unique_ptr<FxItem>> items_;
};

}  // namespace mf

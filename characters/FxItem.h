// A pooled visual effect of the battle (hit sparks, muzzle glows, death puffs): where it is,
// its mirror and scale, whether it follows a character's bone, and how long it lasts. The
// renderer draws the live items of an FxItemPool; nothing here draws.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/BattleVec3.h"
#include "characters/MainCharacter.h"
#include "core/ItemID.h"

namespace mf {

class FxItem {
public:
    ItemID id = ItemID::None;
    BattleVec3 position;
    BattleVec3 localScale{1, 1, 1};
    float rotation = 0;
    std::string sortingGroup = "Effect";
    std::vector<std::string> clips;  // sounds; one plays whenever the item leaves its pool
    float lifetime = 1.0f;
    float age = 0;
    bool active = false;

    // Following a bone: x and y track the bone of the owner's skeleton (not rotation, flip or
    // scale) while the owner lives.
    bool followBone = false;
    CharRef owner;
    std::string bone;

    // Taken from the pool: plays a random clip (when it has any).
    void OnSpawn(const std::function<void(std::string_view)>& playSound);
    void Follow(MainCharacter* character, std::string boneName);
    void Unfollow();
    // Ages and follows; false once its lifetime is over.
    bool Update(float dt);
    void Kill() { active = false; }
};

}  // namespace mf

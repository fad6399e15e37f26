#pragma once

// The shop, collection and talent stores of one running game, made together by the host after
// the player store and handed to the stat rules, the match and the screens that use them.

#include <cstdint>
#include <functional>

#include "player/CollectionManager.h"
#include "player/ShopManager.h"
#include "player/SpinTalentManager.h"

namespace mf {

class PlayerStores {
public:
    PlayerStores(const PlayerCatalog& catalog, User& user,
                 std::function<std::int64_t()> nowUnixSeconds = {})
        : shop(catalog, nowUnixSeconds),
          collection(catalog, user, nowUnixSeconds),
          spinTalent(nowUnixSeconds) {}

    ShopManager shop;
    CollectionManager collection;
    SpinTalentManager spinTalent;
};

}  // namespace mf

#pragma once

// The purchase service other screens pay prices through (a hero level-up, say): coins or other
// counters, or a rewarded advertisement. It checks and takes the requirements; the caller pays
// the rewards in its callbacks.

#include <functional>
#include <string>
#include <vector>

#include "player/AdLocation.h"
#include "player/ItemValue.h"

namespace mf {

struct GameContext;

class BuyManager {
public:
    // The advertisement and the notice shown when a requirement is short ("Notice" /
    // "Insufficient  Gold !") come from the context.
    explicit BuyManager(GameContext& context);

    void Buy(std::vector<ItemValueFloat> requires_, std::vector<ItemValue> rewards,
             std::function<void(bool)> OnDone, AdLocation location = AdLocation::None,
             std::function<void()> OnClaimDone = nullptr, bool isFree = false,
             std::string txtBtnAds = {}, std::string txtDescription = {},
             ItemID chestID = ItemID::None);

    // The text of the notice for a short item: "Insufficient  " + name with blanks + " !".
    static std::string InsufficientText(ItemID item);

    // Kept for the caller's screens; they change nothing in the flow.
    std::vector<ItemValueFloat> requireItems;  // "requires" is a keyword in C++20
    std::vector<ItemValue> rewards;
    bool isFree = false;
    std::string txtBtnAds;
    std::string txtDescription;
    ItemID chestID = ItemID::None;
    AdLocation location = AdLocation::None;

private:
    void Finish(bool ok, ItemID failing, std::function<void(bool)> onDone);

    GameContext& ctx_;
    std::function<void()> onClaimDone_;
};

}  // namespace mf

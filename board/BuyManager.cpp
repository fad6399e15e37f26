/*
 * Runs one purchase at a time through members that hold the current request. Buy stores the
 * request and picks a path: nothing to pay, a rewarded video, or a check of each price against the
 * player's store. All the paths end in Finish, which takes the price or reports the failure,
 * empties the lists and calls back.
 */
#include "board/BuyManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IScreens.h"

namespace mf {

BuyManager::BuyManager(GameContext& context) : ctx_(context) {
    context.Verify("BuyManager");
}

std::string BuyManager::InsufficientText(ItemID item) {
    std::string name = ToString(item);
    std::replace(name.begin(), name.end(), '_', ' ');
    return "Insufficient  " + name + " !";
}

void BuyManager::Buy(std::vector<ItemValueFloat> requires_, std::vector<ItemValue> rewards_,
                     std::function<void(bool)> OnDone, AdLocation location_,
                     std::function<void()> OnClaimDone, bool isFree_, std::string txtBtnAds_,
                     std::string txtDescription_, ItemID chestID_) {
    requireItems = std::move(requires_);
    rewards = std::move(rewards_);
    location = location_;
    onClaimDone_ = std::move(OnClaimDone);
    isFree = isFree_;
    txtBtnAds = std::move(txtBtnAds_);
    txtDescription = std::move(txtDescription_);
    chestID = chestID_;

    if (requireItems.empty()) {
        Finish(true, ItemID::None, std::move(OnDone));
        return;
    }
    // One Ads entry is enough to send the whole purchase through the video; the answer then comes
    // later, from one of the two handlers.
    const bool ads = std::any_of(requireItems.begin(), requireItems.end(),
                                 [](const ItemValueFloat& r) { return r.item == ItemID::Ads; });
    if (ads) {
        // Shared, because both handlers need the same callback and either may be the one that
        // runs.
        auto done = std::make_shared<std::function<void(bool)>>(std::move(OnDone));
        ctx_.ads->ShowVideoReward(
            location, [this, done] { Finish(true, ItemID::None, *done); },
            [this, done] { Finish(false, ItemID::Ads, *done); });
        return;
    }
    User& user = User::Instance();
    for (const auto& r : requireItems) {
        // Holding exactly the price is enough: 100 passes against 100.
        if (r.value > static_cast<float>(user.Item(r.item))) {
            Log::Info("Not enough {}", ToString(r.item));
            // Finish empties requireItems, the list this loop is walking, so the loop has to
            // return straight after it.
            Finish(false, r.item, std::move(OnDone));
            return;
        }
    }
    Finish(true, ItemID::None, std::move(OnDone));
}

void BuyManager::Finish(bool ok, ItemID failing, std::function<void(bool)> onDone) {
    if (ok) {
        User& user = User::Instance();
        for (const auto& r : requireItems) {
            if (r.item == ItemID::Ads) continue;  // a watched video takes nothing from the store
            user.AddItem(r.item, -static_cast<std::int64_t>(r.value), location);
        }
        // The callback leaves the member before it runs, so this purchase cannot claim twice.
        auto claim = std::move(onClaimDone_);
        onClaimDone_ = nullptr;
        if (claim) claim();
    } else {
        if (failing != ItemID::Ads) ctx_.screens->OpenNotice("Notice", InsufficientText(failing));
        onClaimDone_ = nullptr;
    }
    requireItems.clear();
    rewards.clear();
    // Last on purpose: the lists are already cleared, so a caller that starts another Buy from
    // here keeps the requirements it has just stored.
    if (onDone) onDone(ok);
}

}  // namespace mf

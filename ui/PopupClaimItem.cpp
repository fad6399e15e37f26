/*
 * Shows one calendar reward, claims its day and pays it, then offers a second copy for a rewarded
 * advertisement. SetData has to run before the popup finishes opening, because OnShowDone claims
 * whatever day it stored. OnShowDone makes the first payment and OnAds the second, which is
 * refused until the claim has gone through; both pay through OnClaim and save the player
 * afterwards. `claimed` and `payments` carry the progress between these steps, and SetData resets
 * them so the same popup can serve another day.
 */
#include "ui/PopupClaimItem.h"

#include <algorithm>

#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SaveGroup.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/DailyRewardManager.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IPlayerStore.h"
#include "ui/CoinFlight.h"
#include "ui/ItemValueCell.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSpinCard.h"
#include "ui/UiFactory.h"

namespace mf {

PopupClaimItem::PopupClaimItem(DailyRewardManager& daily, User& user)
    : daily_(daily), user_(user) {}

void PopupClaimItem::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(420, 440, "REWARD");
    GameObject& p = panel->gameObject();
    GameObject* slot = p.scene().CreateGameObject("reward", &p.transform());
    itemValueCell = slot->AddComponent<ItemValueCell>();
    itemValueCell->Place({0.5f, 0}, {0, 104}, {120, 120});
    itemValueCell->icon =
        UiFactory::Image(*slot, "icon", {0.5f, 0.5f}, {0, 0}, {110, 110}, Color(0, 0, 0, 0));
    itemValueCell->txtValue =
        UiFactory::Text(*slot, "txtValue", "", {0.5f, 1}, {0, 26}, {300, 40}, 34, UiPalette::Gold);
    itemValueCell->txtValue->outline = true;
    btnAds = UiFactory::AdButton(p, "btnAds", "CLAIM x2", {0.5f, 1}, {0, -92}, {250, 70},
                                 UiPalette::Green, 30,
                                 AdIconPlace({32, 0}, 38).Caption({22, 0}, 250 - 70));
    btnOk =
        UiFactory::Button(p, "btnOk", "OK", {0.5f, 1}, {0, -22}, {160, 56}, UiPalette::Grey, 28);
    // OK takes the role of the base popup's close button, so no separate one is added.
    btnClose = btnOk;
}

void PopupClaimItem::SetData(int claimDay, const ItemValue& reward, bool claimEarly) {
    day = claimDay;
    itemValue = reward;
    early = claimEarly;
    claimed = false;
    payments = 0;
    if (itemValueCell)
        itemValueCell->SetData(
            reward, reward.item == ItemID::Gold ? std::optional<std::string>("") : std::nullopt);
    // An earlier showing may have hidden or disabled this button, after a paid advertisement or a
    // refused day, so each new reward has to bring it back.
    if (btnAds) {
        btnAds->gameObject().SetActive(true);
        btnAds->interactable = true;
        btnAds->SetListener([this] { OnAds(); });
    }
}

void PopupClaimItem::OnShowDone() {
    // `day` is -1 until SetData has run, and `claimed` is true once this showing has paid, so a
    // repeated call does nothing.
    if (claimed || day < 0) return;
    // Validate, pay, then advance the calendar: a day that cannot be claimed now (claimed
    // already, or not due) pays nothing.
    if (!daily_.CanClaim(day, early)) {
        Log::Warn("daily reward: day {} is not claimable now", day + 1);
        if (btnAds) btnAds->gameObject().SetActive(false);
        return;
    }
    claimed = true;
    // The reward, the calendar's day and its countdown land together: a day is never paid
    // twice nor claimed unpaid.
    SaveGroup group;
    OnClaim(1);
    daily_.ClaimReward(day);
    Services().player->SaveOnce();
    group.Commit();
}

void PopupClaimItem::OnAds() {
    // `payments` is 1 after the free copy and 2 after the advertised one, which ends the offer.
    if (!claimed || payments >= 2 || !btnAds || !btnAds->interactable) return;
    PlaySound("BtnClick");
    // Disabled while the advertisement runs so that a second press cannot start another; the
    // failure callback enables it again.
    btnAds->interactable = false;
    // The callbacks can run after the popup is gone, so they go through a Ref instead of a
    // captured `this`.
    Ref<PopupClaimItem> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::DailyReward,
        [self] {
            PopupClaimItem* p = self.Get();
            if (!p || p->payments >= 2) return;
            p->OnClaim(1);
            // The calendar is not touched this time, so the save stands alone, without a
            // SaveGroup.
            p->Services().player->SaveOnce();
            // One second copy per claim.
            if (p->btnAds) p->btnAds->gameObject().SetActive(false);
        },
        [self] {
            if (PopupClaimItem* p = self.Get(); p && p->btnAds) p->btnAds->interactable = true;
            PopupNotice::ShowAdsUnavailable();
        });
}

void PopupClaimItem::OnClaim(int xValue) {
    ++payments;
    if (!user_.userData) return;
    Vibrate(IVibration::Kind::Medium);
    // Negative factors count as zero, and the product is taken in 64 bits so it cannot overflow: 2
    // x 1,500,000,000 gives 3,000,000,000, which the coin branch then cuts to 1,000,000,000.
    const std::int64_t wanted = std::int64_t(std::max(xValue, 0)) * std::max(itemValue.value, 0);
    if (itemValue.item == ItemID::Gold) {
        const int total = int(std::min<std::int64_t>(wanted, 1'000'000'000));
        // The whole reward is in the store before anything flies: quitting mid-flight loses
        // nothing; the counter steps up as the icons land.
        user_.AddItem(ItemID::Gold, total, AdLocation::None);
        const Vec2 from = itemValueCell ? itemValueCell->CanvasCenter() : Vec2{270, 480};
        CoinFlight::Fly(*Services().audio, total, CoinFlight::Fifties(total), from);
        return;
    }
    if (!ItemType::IsMeele(itemValue.item) && !ItemType::IsRange(itemValue.item)) {
        Log::Warn("daily reward: {} is neither coins nor a unit", ItemIDName(itemValue.item));
        return;
    }
    // One payment places at most 30 units: a reward of 50 paid once places 30.
    const int count = int(std::min<std::int64_t>(wanted, 30));
    for (int k = 0; k < count; ++k) {
        PopupSpinCard::PlaceUnit(itemValue.item);
        if (UserHero* h = user_.GetHero(itemValue.item); h && !h->Unlocked())
            user_.UnlockHero(itemValue.item);
    }
}

}  // namespace mf

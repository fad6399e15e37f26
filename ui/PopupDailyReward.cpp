/*
 * Shows the seven days of the reward calendar and starts a claim, either free or early through an
 * advertisement. OnClaim and OnClaimAds both lead to OpenClaim, which hands the day and its reward
 * to the claim popup; that popup does the claiming, and this screen only refreshes its cells.
 * ApplyStates follows the manager's and the schedule's events, while Update catches countdowns
 * that run out with time alone. RegisterTemplates supplies the factories of both popups, so it has
 * to run before either is opened.
 */
#include "ui/PopupDailyReward.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/DailyRewardManager.h"
#include "player/TimeSchedule.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "ui/DailyRewardCellView.h"
#include "ui/PopupClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// The popup manager that holds a popup (its parent).
PopupManager* ManagerOf(Popup& p) {
    // Null when the popup has no parent or the parent holds no manager; OpenClaim checks for this.
    Transform* parent = p.transform().parent();
    return parent ? parent->gameObject().GetComponent<PopupManager>() : nullptr;
}
}  // namespace

// The factories keep references to these three objects, which must therefore outlive the
// registrations and the popups built from them.
void PopupDailyReward::RegisterTemplates(DailyRewardManager& daily, TimeSchedule& schedule,
                                         User& user) {
    // The steps both popups share. The object is deactivated before its component is added and
    // built, so a new popup stays hidden until it is opened. The factories capture this helper by
    // value because they run after this function has returned.
    auto make = [](GameObject& parent, PopupID id, auto construct) -> Popup* {
        GameObject* go =
            parent.scene().CreateGameObject(std::string(PopupIDName(id)), &parent.transform());
        go->SetActive(false);
        Popup* p = construct(*go);
        p->popupID = id;
        p->stretch = true;
        p->Build();
        return p;
    };
    PopupManager::RegisterTemplate(
        PopupID::PopupDailyReward, [&daily, &schedule, make](GameObject& parent) {
            // Capturing by reference is enough for this inner lambda, as `make` calls it before
            // returning.
            return make(parent, PopupID::PopupDailyReward, [&](GameObject& go) -> Popup* {
                return go.AddComponent<PopupDailyReward>(daily, schedule);
            });
        });
    PopupManager::RegisterTemplate(
        PopupID::PopupClaimItem, [&daily, &user, make](GameObject& parent) {
            return make(parent, PopupID::PopupClaimItem, [&](GameObject& go) -> Popup* {
                return go.AddComponent<PopupClaimItem>(daily, user);
            });
        });
}

PopupDailyReward::PopupDailyReward(DailyRewardManager& daily, TimeSchedule& schedule)
    : daily_(daily), schedule_(schedule) {}

void PopupDailyReward::Build() {
    AddBackdrop();
    UiImage* panel = AddPanel(500, 800, "DAILY REWARD");
    AddCloseButton();
    GameObject& p = panel->gameObject();
    // Days 1 to 6 in two rows of three, day 7 across the panel below them.
    constexpr float kW = 146, kH = 196, kGap = 8, kTop = 96;
    // Columns are placed around the panel's centre line. Day 5 has i = 4, so col = 1 and row = 1,
    // giving x = 0 and y = 96 + 204 = 300.
    for (int i = 0; i < 6; ++i) {
        const int col = i % 3, row = i / 3;
        cells[size_t(i)] = DailyRewardCellView::Make(
            p, "day" + std::to_string(i + 1),
            {float(col - 1) * (kW + kGap), kTop + float(row) * (kH + kGap)}, {kW, kH});
    }
    // As wide as the three columns with their two gaps, 3 * 146 + 2 * 8 = 454, and one row step
    // below the second row, at 96 + 2 * 204 = 504.
    cells[6] =
        DailyRewardCellView::Make(p, "day7", {0, kTop + 2 * (kH + kGap)}, {3 * kW + 2 * kGap, 150});
    txtRemainTime = UiFactory::Text(p, "txtRemainTime", "", {0.5f, 1}, {0, -34}, {440, 36}, 26,
                                    UiPalette::Gold);
    txtRemainTime->outline = true;
}

void PopupDailyReward::OnShow() {
    Popup::OnShow();
    const std::vector<DailyRewardData> days = daily_.GetRewardDatas();
    // A cell without a matching entry in the manager's list is hidden, and the refresh loops below
    // skip it.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        DailyRewardCellView* c = cells[i];
        if (!c) continue;
        const bool has = i < days.size();
        c->gameObject().SetActive(has);
        if (has) c->SetData(days[i], daily_.State(days[i]), *this);
    }
    // Both events use the same key, made from this popup and its cells; OnDisable has to build an
    // identical one to remove them.
    daily_.OnClaimReward.Subscribe(ListenerKey(this, &cells), [this] { ApplyStates(); });
    schedule_.OnResetStartTime.Subscribe(ListenerKey(this, &cells), [this] { ApplyStates(); });
    // Sets the countdown text now instead of leaving the old one until the next frame.
    Update();
}

// Ends the subscriptions made in OnShow; otherwise the events would go on calling a popup that is
// hidden or destroyed.
void PopupDailyReward::OnDisable() {
    daily_.OnClaimReward.RemoveListener(ListenerKey(this, &cells));
    schedule_.OnResetStartTime.RemoveListener(ListenerKey(this, &cells));
    Popup::OnDisable();
}

void PopupDailyReward::Update() {
    if (!txtRemainTime) return;
    // No countdown is shown once the calendar is finished or has reached LastDay.
    const bool waiting = !daily_.IsFinished() && daily_.Day() < DailyRewardManager::LastDay;
    txtRemainTime->text = waiting ? "Free after " + daily_.GetRemainTime() : "";
    // A countdown that ends while the screen is open offers its claim at once.
    for (DailyRewardCellView* c : cells)
        if (c && c->gameObject().activeSelf() && c->state() != daily_.State(c->data) &&
            (c->state() == DailyRewardState::CountDown || c->state() == DailyRewardState::Achieved))
            c->setState(daily_.State(c->data));
}

// Sets the state of each visible cell even when it has not changed, which is also how a claim
// button hidden by a press comes back.
void PopupDailyReward::ApplyStates() {
    for (DailyRewardCellView* c : cells)
        if (c && c->gameObject().activeSelf()) c->setState(daily_.State(c->data));
}

DailyRewardCellView* PopupDailyReward::CellOf(int day) {
    for (DailyRewardCellView* c : cells)
        if (c && c->data.day == day) return c;
    return nullptr;
}

void PopupDailyReward::OnClaim(int day) {
    if (isClosing || !daily_.CanClaim(day)) return;
    PlaySound("BtnClick");
    // Hidden at once so the day cannot be pressed again while the claim popup opens.
    if (DailyRewardCellView* c = CellOf(day); c && c->btnClaim)
        c->btnClaim->gameObject().SetActive(false);
    OpenClaim(day, false);
}

void PopupDailyReward::OnClaimAds(int day) {
    // Passing true asks about an early claim, made while the countdown still runs. The same choice
    // travels through OpenClaim to the claim popup, which checks it again before paying.
    if (isClosing || !daily_.CanClaim(day, true)) return;
    PlaySound("BtnClick");
    if (DailyRewardCellView* c = CellOf(day); c && c->btnClaimAds)
        c->btnClaimAds->gameObject().SetActive(false);
    Ref<PopupDailyReward> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::DailyNextDay,
        [self, day] {
            if (PopupDailyReward* p = self.Get()) p->OpenClaim(day, true);
        },
        [self] {
            // Nothing is paid and the day stays where it was: its button comes back.
            if (PopupDailyReward* p = self.Get()) p->ApplyStates();
            PopupNotice::ShowAdsUnavailable();
        });
}

void PopupDailyReward::OpenClaim(int day, bool early) {
    PopupManager* m = ManagerOf(*this);
    const std::vector<DailyRewardData> days = daily_.GetRewardDatas();
    // `day` counts from zero: with seven entries 6 is the last one accepted and 7 is refused, as
    // is a day without items. Refreshing the cells then restores the button that the press had
    // hidden.
    if (!m || !PopupManager::HasTemplate(PopupID::PopupClaimItem) || day < 0 ||
        day >= int(days.size()) || days[size_t(day)].itemValues.empty()) {
        ApplyStates();
        return;
    }
    // Only the first item of the day is handed over and paid.
    const ItemValue reward = days[size_t(day)].itemValues[0];
    Ref<PopupDailyReward> self(this);
    // The claim itself happens in the claim popup once it has opened: a popup that never opens
    // claims nothing.
    m->Open<PopupClaimItem>(PopupID::PopupClaimItem, [self, day, reward, early](PopupClaimItem* c) {
        // Has to reach the popup before its OnShowDone, which claims the day stored here.
        c->SetData(day, reward, early);
        // Refreshes the cells however the claim ended; after a refused one, this is what brings
        // the day's button back.
        c->onClose.Subscribe(ListenerKey(c, nullptr), [self] {
            if (PopupDailyReward* p = self.Get()) p->ApplyStates();
        });
    });
}

}  // namespace mf

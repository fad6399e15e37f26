/*
 * Builds one skill row and keeps it in step with the user's record of that skill. Create makes all
 * the widgets at once, including ones that share a place; SetData binds the row to a skill, and
 * RefreshProgress decides which widgets show. Buttons change the record, save it and call
 * RefreshProgress, and item changes lead there too. When the advertisement count is full,
 * RefreshProgress hands over to OnUnlock, which refreshes once more and then tells the screen
 * through onUnlocked.
 */
#include "ui/SkillCellView.h"

#include <algorithm>
#include <string>

#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"
#include "player/UserSkill.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "ui/PopupNotice.h"
#include "ui/SkillArt.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
void Show(UiElement* e, bool on) {
    if (e) e->gameObject().SetActive(on);
}
UiText* LeftText(GameObject& g, const std::string& name, Vec2 pos, Vec2 size, float font,
                 Color c = UiPalette::White) {
    UiText* t = UiFactory::Text(g, name, "", {0, 0}, pos, size, font, c);
    t->pivot = {0, 0};
    t->align = TextAlign::Left;
    return t;
}
}  // namespace

SkillCellView* SkillCellView::Create(GameObject& parent, int index, GameContext& context) {
    UiImage* bg = UiFactory::Image(parent, "skillCellView" + std::to_string(index), {0, 0}, {0, 0},
                                   {500, 146}, UiPalette::PanelLight, 16);
    auto* cell = bg->gameObject().AddComponent<SkillCellView>();
    // Only the address is kept, so the context must outlive the cell.
    cell->context_ = &context;
    GameObject& g = bg->gameObject();

    cell->skillPicture =
        UiFactory::Image(g, "skillPicture", {0, 0.5f}, {10, 0}, {104, 124}, HexColor(0x243360), 14);
    cell->skillPicture->pivot = {0, 0.5f};
    GameObject& pic = cell->skillPicture->gameObject();
    cell->iconSprite =
        UiFactory::Image(pic, "iconSprite", {0.5f, 0.5f}, {0, -6}, {84, 84}, Color(0, 0, 0, 0));
    // The painters read skillID and heroIcon as they draw, so SetData changes both pictures by
    // setting the two ids.
    cell->iconSprite->painter = [cell](DrawList& l, const UiRect& r) {
        SkillArt::Icon(l, cell->skillID, r);
    };
    cell->iconHero =
        UiFactory::Image(pic, "iconHero", {1, 1}, {-2, -2}, {40, 40}, Color(0, 0, 0, 0));
    cell->iconHero->pivot = {1, 1};
    cell->iconHero->painter = [cell](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, cell->heroIcon, r);
    };
    // The marker of an unlocked skill: a green tick on the picture's corner.
    UiImage* tick =
        UiFactory::Image(pic, "selected", {0, 0}, {-6, -6}, {30, 30}, UiPalette::Green, 15);
    tick->pivot = {0, 0};
    tick->painter = [](DrawList& l, const UiRect& r) {
        Vec2f pts[3] = {{r.x + r.w * 0.25f, r.y + r.h * 0.52f},
                        {r.x + r.w * 0.44f, r.y + r.h * 0.72f},
                        {r.x + r.w * 0.78f, r.y + r.h * 0.3f}};
        l.Polyline(pts, r.w * 0.14f, UiPalette::White);
    };
    cell->selected = tick;

    cell->skillNameTxt = LeftText(g, "skillNameTxt", {126, 10}, {364, 26}, 18);
    cell->levelTxt = LeftText(g, "levelTxt", {126, 44}, {200, 28}, 24, UiPalette::Gold);
    cell->skillDmgTxt = LeftText(g, "skillDmgTxt", {126, 80}, {150, 26}, 20);
    // Shares its place with skillDmgTxt; RefreshProgress shows one of the two. In the same way
    // txtPlusPower and maxLevelText share the line below: the first needs a level under the
    // maximum, the second a level at it.
    cell->txtPower = LeftText(g, "txtPower", {126, 80}, {200, 26}, 20);
    cell->txtPlusPower = LeftText(g, "txtPlusPower", {126, 106}, {150, 26}, 20, UiPalette::Green);
    cell->maxLevelText = LeftText(g, "maxLevelText", {126, 106}, {200, 26}, 20, UiPalette::Gold);
    cell->maxLevelText->text = "MAX LEVEL";

    // Right column: the upgrade, the advertisement progress or the level that opens the skill.
    cell->btnUpgrade =
        UiFactory::Button(g, "btnUpgrade", "", {1, 0}, {-12, 50}, {170, 80}, UiPalette::Green, 20);
    cell->btnUpgrade->pivot = {1, 0};
    GameObject& up = cell->btnUpgrade->gameObject();
    UiFactory::Text(up, "txtUpgrade", "UPGRADE", {0.5f, 0}, {0, 8}, {160, 28}, 22)->outline = true;
    UiElement* price = UiFactory::Group(up, "price", {0.5f, 1}, {0, -8}, {160, 34});
    cell->priceBlock = price;
    UiImage* coin = UiFactory::Image(price->gameObject(), "coin", {0, 0.5f}, {14, 0}, {28, 28},
                                     Color(0, 0, 0, 0));
    coin->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    cell->txtGoldUpgrade = UiFactory::Text(price->gameObject(), "txtGoldUpgrade", "", {0.5f, 0.5f},
                                           {16, 0}, {110, 30}, 24, UiPalette::Gold);
    cell->txtGoldUpgrade->outline = true;
    cell->textAds = UiFactory::Group(up, "textAds", {0.5f, 1}, {0, -8}, {160, 34});
    UiFactory::AdIcon(cell->textAds->gameObject(), "ads", {10, 0}, 30);
    UiText* plus = UiFactory::Text(cell->textAds->gameObject(), "txtAdsLevels", "+10 LV",
                                   {0.5f, 0.5f}, {18, 0}, {110, 30}, 22);
    plus->outline = true;

    // The right column is shared by three states: this button with its progress bar, btnUpgrade,
    // and lockTxt. RefreshProgress must never show two of them together, as they overlap.
    cell->btnAds = UiFactory::AdButton(g, "btnAds", "", {1, 0}, {-12, 72}, {170, 60},
                                       UiPalette::Header, 22, AdIconPlace({12, 0}, 34, "ads"));
    cell->btnAds->pivot = {1, 0};
    UiText* unlock = UiFactory::Text(cell->btnAds->gameObject(), "txtUnlock", "UNLOCK",
                                     {0.5f, 0.5f}, {24, 0}, {116, 30}, 22);
    unlock->outline = true;
    cell->progressBarParent =
        UiFactory::Group(g, "progressBarParent", {1, 0}, {-12, 40}, {170, 24});
    cell->progressBarParent->pivot = {1, 0};
    GameObject& pb = cell->progressBarParent->gameObject();
    UiImage* track =
        UiFactory::Image(pb, "track", {0, 0}, {0, 0}, {170, 24}, HexColor(0x11183A), 12);
    track->pivot = {0, 0};
    cell->progressBar = UiFactory::Image(pb, "bar", {0, 0}, {0, 0}, {170, 24}, Color(0, 0, 0, 0));
    cell->progressBar->pivot = {0, 0};
    cell->progressBar->painter = [cell](DrawList& l, const UiRect& r) {
        // Clamped because the count may pass the number needed. With 1 of 10 watched the bar is 17
        // wide, and its corner radius drops from 12 to 8.5, half the width, so the rounded ends
        // still fit.
        const float w = r.w * std::clamp(cell->fill_, 0.0f, 1.0f);
        if (w > 1) l.RoundRect(r.x, r.y, w, r.h, std::min(12.0f, w / 2), UiPalette::Gold);
    };
    cell->progressTxt = UiFactory::Text(pb, "progressTxt", "", {0.5f, 0.5f}, {0, 0}, {170, 24}, 18);
    cell->progressTxt->outline = true;
    // Right-aligned over the whole right column, so the longer captions grow to the left, into
    // the free space beside the power text, and never past the cell's edge.
    cell->lockTxt =
        UiFactory::Text(g, "lockTxt", "", {1, 0}, {-12, 56}, {230, 60}, 20, HexColor(0xFFB3B3));
    cell->lockTxt->pivot = {1, 0};
    cell->lockTxt->align = TextAlign::Right;
    return cell;
}

// Looks the record up afresh on each call and gives null when no user data is loaded or the skill
// has no record, so callers have to check.
UserSkill* SkillCellView::Record() const {
    User& u = User::Instance();
    return u.userData ? u.GetSkill(skillID) : nullptr;
}

// Binds the cell to a skill. Set onUnlocked before calling this: the first refresh can already
// unlock a skill whose advertisements have all been watched, and the callback would otherwise be
// missed.
void SkillCellView::SetData(ItemID skill, ItemID hero) {
    skillID = skill;
    heroIcon = hero;
    // Named after the skill, so a script taps this cell's buttons.
    const std::string name(ItemIDName(skill));
    btnAds->gameObject().SetName("btnAds_" + name);
    btnUpgrade->gameObject().SetName("btnUpgrade_" + name);
    gameObject().SetName("skillCellView_" + name);
    btnAds->SetListener([this] { OnAds(); });
    btnUpgrade->SetListener([this] { OnUpgrade(); });
    // Checked before subscribing, so a cell that is left out does not start listening.
    if (!Record()) {
        Log::Warn("Skill {} has no record; its cell is left out", name);
        gameObject().SetActive(false);
        return;
    }
    RefreshProgress();
    // OnDisable removes this listener and nothing but SetData adds it, so a cell shown again needs
    // a new SetData to follow item changes.
    GameEvent::OnItemChanged.Subscribe<&SkillCellView::OnItemChanged>(this);
    const SkillInfo* row = PlayerCatalog::Current().FindSkill(skill);
    skillNameTxt->text = row ? row->description : "";
    // RefreshProgress returns early for a cell that is not active in the hierarchy, so the texts
    // are written here in any case.
    WriteTexts();
}

void SkillCellView::WriteTexts() {
    UserSkill* s = Record();
    if (!s) return;
    User& u = User::Instance();
    const int level = s->CurrentLevel();
    levelTxt->text = "Level " + std::to_string(level);
    txtGoldUpgrade->text = NumberUtils::ToKMB(s->GoldUpgrade());
    Show(maxLevelText, level >= UserSkill::MaxSkillLevel);
    // Having exactly the price counts as enough, matching the test in OnUpgrade: at a price of
    // 100, 99 coins offer the advertisement and 100 offer the purchase.
    const bool short_ = u.Item(ItemID::Gold) < s->GoldUpgrade();
    Show(textAds, short_);
    Show(priceBlock, !short_);
    skillDmgTxt->text = "Power " + std::to_string(s->GetSkillPower());
    txtPower->text = "Power " + std::to_string(s->GetSkillPower());
    txtPlusPower->text = " +" + std::to_string(s->GetUpgradePower());
}

void SkillCellView::RefreshProgress() {
    UserSkill* s = Record();
    // Inactive cells are skipped entirely, and that includes the unlock at the end.
    if (!s || !gameObject().activeInHierarchy()) return;
    User& u = User::Instance();
    const bool unlocked = s->Unlocked();
    // The level after PlayingLevel counts as reached: a skill that opens at level 5 is open to
    // advertisements once PlayingLevel is 4.
    const bool reached = u.Item(ItemID::PlayingLevel) + 1 >= s->LevelToUnlock();
    const int needed = s->AdsToUnlock();
    // A skill that needs no advertisements gets a full bar instead of a division by zero; 3 of 5
    // watched gives 0.6.
    fill_ = needed > 0 ? float(s->AdsWatched()) / float(needed) : 1.0f;
    progressTxt->text = std::to_string(s->AdsWatched()) + "/" + std::to_string(needed);
    Show(progressBarParent, !unlocked && reached);
    Show(btnAds, !unlocked && reached);
    lockTxt->text = "Unlock At Level " + std::to_string(s->LevelToUnlock());
    Show(lockTxt, !unlocked && !reached);
    Show(selected, unlocked);
    const bool upgradable = unlocked && s->CurrentLevel() < UserSkill::MaxSkillLevel;
    Show(btnUpgrade, upgradable);
    Show(txtPlusPower, upgradable);
    Show(skillDmgTxt, upgradable);
    Show(txtPower, !upgradable);
    WriteTexts();
    // Comes last because OnUnlock calls this method again and redraws everything. The second pass
    // stops here, since the record then reads as unlocked.
    if (!unlocked && s->AdsWatched() >= needed) OnUnlock();
}

// Completes the unlock. The notice, the advance to the next skill and the save all come before
// onUnlocked, so the screen's callback runs on a finished, stored state.
void SkillCellView::OnUnlock() {
    User& u = User::Instance();
    // Has to precede RefreshProgress, which would otherwise find the skill still locked with a
    // full count and call back into this method without end.
    u.UnlockSkill(skillID);
    Show(btnAds, false);
    Show(progressBarParent, false);
    RefreshProgress();
    GameEvent::OnCardNotice.Invoke();
    u.SetNextSkill(u.NextSkill() + 1);
    u.Save();
    if (onUnlocked) onUnlocked(skillID);
}

void SkillCellView::OnAds() {
    context_->audio->PlaySound("BtnClick");
    // The cell may be gone, or bound to another skill, by the time the reward arrives. The reward
    // therefore works on the captured skill id and touches the cell only if the reference still
    // holds and still shows that skill.
    Ref<SkillCellView> self(this);
    const ItemID skill = skillID;
    context_->ads->ShowVideoReward(
        AdLocation::UnlockSkill,
        [self, skill] {
            User& u = User::Instance();
            UserSkill* s = u.userData ? u.GetSkill(skill) : nullptr;
            // A skill unlocked in the meantime takes no further count.
            if (!s || s->Unlocked()) return;
            // Counted and saved before the cell is touched, so the reward is kept even when there
            // is no cell left to redraw.
            s->SetAdsWatched(s->AdsWatched() + 1);
            u.Save();
            // The cell shows the new count (and unlocks on the last one) at once, from the
            // reward itself: nothing else is sure to change while the advertisement plays.
            if (SkillCellView* c = self.Get(); c && c->skillID == skill) c->RefreshProgress();
        },
        PopupNotice::ShowAdsUnavailable);
}

void SkillCellView::OnUpgrade() {
    context_->audio->PlaySound("BtnClick");
    UserSkill* s = Record();
    // Repeats the conditions under which the button is shown, so a press that comes too late
    // changes nothing.
    if (!s || !s->Unlocked() || s->CurrentLevel() >= UserSkill::MaxSkillLevel) return;
    User& u = User::Instance();
    // Read once and used for the test, the payment and the next price, so all three agree.
    const int price = s->GoldUpgrade();
    if (u.Item(ItemID::Gold) >= price) {
        u.SetItem(ItemID::Gold, u.Item(ItemID::Gold) - price, AdLocation::None);
        u.UpgradeSkill(skillID);
        // The next price builds on the one just paid: with a price of 100 and an increase of 20 it
        // becomes 120. The increase is asked for after UpgradeSkill has run.
        s->SetGoldUpgrade(price + s->GetGoldInc());
        u.Save();
        RefreshProgress();
        return;
    }
    Ref<SkillCellView> self(this);
    const ItemID skill = skillID;
    // Reached only when the coins fall short; no coins are taken on this path.
    context_->ads->ShowVideoReward(
        AdLocation::AdsUpgradeSkill,
        [self, skill] {
            User& user = User::Instance();
            UserSkill* k = user.userData ? user.GetSkill(skill) : nullptr;
            if (!k || !k->Unlocked()) return;
            // Ten levels at once, cut at the maximum: level 95 goes to 100, not 105.
            k->SetCurrentLevel(std::min(k->CurrentLevel() + 10, UserSkill::MaxSkillLevel));
            user.Save();
            if (SkillCellView* c = self.Get(); c && c->skillID == skill) c->RefreshProgress();
        },
        PopupNotice::ShowAdsUnavailable);
}

void SkillCellView::OnDisable() {
    GameEvent::OnItemChanged.RemoveListener<&SkillCellView::OnItemChanged>(this);
}

void SkillCellView::OnDestroy() {
    // Repeats the removal in OnDisable, so that the global event cannot be left holding a
    // destroyed cell.
    GameEvent::OnItemChanged.RemoveListener<&SkillCellView::OnItemChanged>(this);
}

}  // namespace mf

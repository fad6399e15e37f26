/*
 * Offers the bonus level and sends the player on to the battle scene, with or without it. OnShow
 * decides whether the level is free, sets up the button to match and starts two timed routines,
 * one for the close button and one for the fireworks. Both ways out set
 * GameManager::isPlayLevelBonus, clear isContinue to end the fireworks, load the scene and close.
 */
#include "ui/PopupBonusLevel.h"

#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "ui/AudioAssistant.h"
#include "ui/FxClaimItem.h"
#include "ui/Loader.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// Goes through the loading overlay when there is one, and loads the scene directly otherwise.
void LoadBattle() {
    if (Loader* l = Loader::Instance())
        l->LoadScene("GameScene");
    else
        SceneManager::LoadScene("GameScene");
}
}  // namespace

void PopupBonusLevel::Build() {
    AddBackdrop(0.75f);
    UiImage* panel = AddPanel(500, 560, "BONUS LEVEL");
    btnClose = AddCloseButton();
    GameObject& p = panel->gameObject();
    fireworks_ = ConfettiBurst::AddBehind(*panel, "fireworks", 3);
    UiFactory::Text(p, "txtBonus", "Merge a whole chain and win big!", {0.5f, 0}, {0, 200},
                    {440, 40}, 26)
        ->fitWidth = true;
    UiImage* gift = UiFactory::Image(p, "gift", {0.5f, 0}, {0, 300}, {120, 120}, Color(0, 0, 0, 0));
    gift->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    // AdButton hands the mark back through a UiImage pointer while ads is a UiElement pointer, so
    // a local takes it first.
    UiImage* ad = nullptr;
    btnPlay = UiFactory::AdButton(p, "btnPlay", "PLAY", {0.5f, 1}, {0, -60}, {240, 76},
                                  UiPalette::Green, 34, AdIconPlace({34, 0}, 40, "ads"), &ad);
    btnPlay->SetListener([this] { OnPlay(); });
    ads = ad;
    isPopupGameWin = true;  // only its own buttons leave it
}

void PopupBonusLevel::OnShow() {
    isContinue = true;
    if (btnClose) {
        btnClose->gameObject().SetActive(false);
        btnClose->SetListener([this] { OnNoThanks(); });
    }
    const auto& bonus = GridCreator::Instance().levelBonusDatas;
    const int level = user_.userData ? user_.Item(ItemID::PlayingLevel) : 0;
    // With a first bonus row for level 5, only a PlayingLevel of 5 is free; an empty table makes
    // nothing free.
    free = !bonus.empty() && level == bonus.front().level;
    if (ads) ads->gameObject().SetActive(!free);
    // The caption moves right of the advertisement mark while it is shown.
    if (UiText* label = btnPlay ? UiFactory::LabelOf(*btnPlay) : nullptr)
        label->pos.x = free ? 0.0f : 24.0f;
    // Hides bursts left from an earlier showing.
    for (ConfettiBurst* b : fireworks_) b->gameObject().SetActive(false);
    Popup::OnShow();
    // The routines start after Popup::OnShow, because it stops every routine of the popup and
    // would end them at once.
    StartRoutine(ShowCloseLater());
    StartRoutine(Fireworks());
}

Routine PopupBonusLevel::ShowCloseLater() {
    co_await WaitRealtime(3.0);
    if (btnClose) btnClose->gameObject().SetActive(true);
}

Routine PopupBonusLevel::Fireworks() {
    while (isContinue) {
        co_await WaitRealtime(1.0);
        // Checked again after the wait, since a button may have ended the offer during that
        // second.
        if (isContinue && rootObj) ConfettiBurst::LaunchIdle(fireworks_, *rootObj, fireworkSeed_);
    }
}

void PopupBonusLevel::OnPlay() {
    PlaySound("BtnClick");
    if (free) {
        StartBonusLevel();
        return;
    }
    // The popup may be gone when the video ends; the callback then starts nothing.
    Ref<PopupBonusLevel> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::UnlockSkill,
        [self] {
            if (PopupBonusLevel* p = self.Get()) p->StartBonusLevel();
        },
        PopupNotice::ShowAdsUnavailable);
}

void PopupBonusLevel::StartBonusLevel() {
    // Set before the load, so the flag is already in place when the battle scene starts.
    GameManager::isPlayLevelBonus = true;
    isContinue = false;
    LoadBattle();
    Close();
}

void PopupBonusLevel::OnNoThanks() {
    PlaySound("BtnClick");
    GameManager::isPlayLevelBonus = false;
    isContinue = false;
    LoadBattle();
    Close();
}

}  // namespace mf

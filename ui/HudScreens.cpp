/*
 * Passes requests from the match side on to the battle HUD, the popup layer and the scene loader.
 * It keeps no pointers: each call looks its target up again and tests it, so a call made while no
 * HUD or popup layer exists does nothing or returns a neutral answer. Only the bonus level offer
 * has a decision of its own to make.
 */
#include "ui/HudScreens.h"

#include <string>

#include "board/GridCreator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "player/User.h"
#include "ui/GameScene.h"
#include "ui/Loader.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSpin.h"

namespace mf {

// Without a HUD the answer is 7 markers, so callers still get a usable count.
int HudScreens::LevelMarkers() const {
    GameScene* g = GameScene::main();
    return g ? int(g->bgBall.size()) : 7;
}

std::optional<IScreens::CanvasArea> HudScreens::BoardArea() const {
    if (!GameScene::main()) return std::nullopt;
    UiRect a = GameScene::Layout().boardArea;
    return CanvasArea{a.x, a.y, a.w, a.h};
}

void HudScreens::NotesChanged() {
    if (GameScene* g = GameScene::main()) g->ShowNotes();
}

void HudScreens::HudResetColor() {
    if (GameScene* g = GameScene::main()) g->ResetColor();
}

void HudScreens::HudInit() {
    if (GameScene* g = GameScene::main()) g->Init();
}

// The result tells the caller whether a HUD was there to take the start.
bool HudScreens::HudStart() {
    GameScene* g = GameScene::main();
    if (!g) return false;
    g->OnStart();
    return true;
}

void HudScreens::HudMovePlayButtonToStart() {
    if (GameScene* g = GameScene::main(); g && g->btnPlay)
        g->btnPlay->pos = {g->btnStartTf.x, g->btnStartTf.y};
}

void HudScreens::HudHideShopButton() {
    if (GameScene* g = GameScene::main(); g && g->btnShop)
        g->btnShop->gameObject().SetActive(false);
}

// Ignored during play, so the group keeps whatever visibility it had when the match began.
void HudScreens::HudButtons(bool showButtons, bool showCheat) {
    GameScene* g = GameScene::main();
    if (!g || !g->btnGroupRoot || g->isPlaying) return;
    g->btnGroupRoot->gameObject().SetActive(showButtons);
    // With the interface hidden the cheat button stays, so the interface can be brought back:
    // it stands beside the group until then (both fill the canvas, so it keeps its place).
    if (UiButton* cheat = g->btnCheat) {
        Transform& group = g->btnGroupRoot->transform();
        // The cheat button moves up to the group's parent only when it must show while the group
        // is hidden; in every other case it goes back inside and follows the group's visibility. A
        // group without a parent leaves it where it is.
        Transform* home = showCheat && !showButtons ? group.parent() : &group;
        if (home && cheat->transform().parent() != home) cheat->transform().SetParent(home, false);
    }
}

void HudScreens::CleanScene() {
    if (GameScene* g = GameScene::main()) g->CleanUp();
}

bool HudScreens::IsPopupOpen() const {
    return PopupManager::Instance() && PopupManager::Instance()->hasPopup();
}

void HudScreens::OpenNewCharacter(ItemID id) {
    PopupNewCharacter::Open("New character", id, true);
}

void HudScreens::OpenChallengeMode() {
    if (auto* m = PopupManager::Instance()) m->OpenPopup(PopupID::PopupChallengeMode);
}

void HudScreens::OpenSpin(bool isWin, int reward) {
    if (auto* m = PopupManager::Instance())
        m->Open<PopupSpin>(PopupID::PopupSpin,
                           [isWin, reward](PopupSpin* p) { p->SetData(isWin, reward); });
}

// Offers the bonus level at most once per playing level: the level needs an entry in
// levelBonusDatas and must not be marked complete yet. True means the offer was made and the level
// is now marked.
bool HudScreens::OfferBonusLevel() {
    GameScene* hud = GameScene::main();
    // The remote flag can only switch the offer off; with no HUD to ask, the offer goes on as if
    // the flag were true.
    if (hud && !hud->RemoteFlag("show_bonus_level", true)) return false;
    // Tested before the mark is set, so a missing popup template does not use up the level's
    // single offer.
    if (!PopupManager::HasTemplate(PopupID::PopupBonusLevel)) return false;
    int level = User::Instance().userData ? User::Instance().Item(ItemID::PlayingLevel) : 0;
    bool exists = false;
    for (const auto& b : GridCreator::Instance().levelBonusDatas)
        exists = exists || b.level == level;
    if (!exists || GridCreator::GetLevelBossComplete(level)) return false;
    GridCreator::SetLevelBossComplete(level);
    if (auto* m = PopupManager::Instance()) m->OpenPopup(PopupID::PopupBonusLevel);
    return true;
}

void HudScreens::OpenNotice(std::string_view title, std::string_view text) {
    PopupNotice::Show(std::string(title), std::string(text));
}

void HudScreens::LoadScene(std::string_view scene) {
    // The loader covers the change with its overlay; without one the scene is switched directly.
    if (Loader* l = Loader::Instance())
        l->LoadScene(std::string(scene));
    else
        SceneManager::LoadScene(std::string(scene));
}

}  // namespace mf

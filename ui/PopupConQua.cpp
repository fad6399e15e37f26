/*
 * Shows the gift held by the HUD and pays it in coins after a rewarded advertisement. OnShow
 * copies the gift from the game scene, OnClaim starts the advertisement, its success calls Pay,
 * and the end of the coin flight calls Close. `adPending_` marks an advertisement still running
 * and `isCalim` a gift already paid; between them they stop a second request or payment. The
 * overlay canvas is hidden on opening, and Close shows it again only during play.
 */
#include "ui/PopupConQua.h"

#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IPlayerStore.h"
#include "ui/CoinFlight.h"
#include "ui/GameScene.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupConQua::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(440, 470, "GIFT");
    btnClose = AddCloseButton();
    GameObject& p = panel->gameObject();
    UiImage* box = UiFactory::Image(p, "gift", {0.5f, 0}, {0, 100}, {150, 130}, Color(0, 0, 0, 0));
    box->painter = [](DrawList& l, const UiRect& r) { UiArt::Gift(l, r); };
    UiImage* coin =
        UiFactory::Image(p, "coinIcon", {0.5f, 0}, {-86, 262}, {54, 54}, Color(0, 0, 0, 0));
    coin->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    coinIcon = coin;
    goldTxt =
        UiFactory::Text(p, "goldTxt", "+ 0", {0.5f, 0}, {30, 262}, {200, 54}, 40, UiPalette::Gold);
    goldTxt->outline = true;
    btnClaim =
        UiFactory::AdButton(p, "btnClaim", "CLAIM", {0.5f, 1}, {0, -40}, {250, 76},
                            UiPalette::Green, 32, AdIconPlace({34, 0}).Caption({22, 0}, 250 - 70));
}

void PopupConQua::OnShow() {
    isCalim = false;
    adPending_ = false;
    gold = 0;
    randomIndex = 0;
    // Without a game scene the gift stays at zero coins and zero parts, which Pay refuses.
    if (GameScene* gs = GameScene::main()) {
        if (gs->sceneOverlayCanvas) gs->sceneOverlayCanvas->gameObject().SetActive(false);
        gold = gs->quaGold;
        randomIndex = gs->randomReward;
    }
    if (goldTxt) goldTxt->text = "+ " + std::to_string(gold);
    if (btnClaim) {
        btnClaim->interactable = true;
        btnClaim->SetListener([this] { OnClaim(); });
    }
    Popup::OnShow();
}

void PopupConQua::OnClaim() {
    if (isCalim || adPending_ || !btnClaim || !btnClaim->interactable) return;
    PlaySound("BtnClick");
    btnClaim->interactable = false;
    // While this is set RefusesBack returns true, so the popup turns down the back action until
    // one of the callbacks clears it.
    adPending_ = true;
    Ref<PopupConQua> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::ConQua,
        [self] {
            if (PopupConQua* p = self.Get()) {
                p->adPending_ = false;
                p->Pay();
            }
        },
        [self] {
            PopupConQua* p = self.Get();
            if (!p) return;
            // Nothing was paid, so both the flag and the button are released and the player can
            // try another advertisement.
            p->adPending_ = false;
            if (p->btnClaim) p->btnClaim->interactable = true;
            PopupNotice::ShowAdsUnavailable();
        });
}

void PopupConQua::Pay() {
    if (isCalim) return;
    // A gift that never flew has no parts to divide its coins into: nothing to pay.
    if (randomIndex < 1 || gold <= 0) {
        Log::Warn("Khong co qua: the gift popup has no gift to pay");
        return;
    }
    // Set before the coins are credited, so any later call stops at the first check.
    isCalim = true;
    Vibrate(IVibration::Kind::Medium);
    // The whole gift is credited and saved before the coins fly; the HUD's gift is spent.
    User& u = User::Instance();
    if (u.userData) {
        u.AddItem(ItemID::Gold, gold, AdLocation::None);
        Services().player->SaveOnce();
    }
    if (GameScene* gs = GameScene::main()) gs->GiftPaid();
    // The popup may be closed or destroyed while the coins are in the air; the Ref turns the final
    // Close into a no-op if it is gone.
    Ref<PopupConQua> self(this);
    const Vec2 from = coinIcon ? coinIcon->CanvasCenter() : Vec2{270, 480};
    CoinFlight::Fly(*Services().audio, gold, CoinFlight::Parts(gold, randomIndex), from, [self] {
        if (PopupConQua* p = self.Get()) p->Close();
    });
}

void PopupConQua::Close() {
    // Read before the base Close, which may change these flags. The scene is touched only by the
    // first effective close; a repeated call, or one made while `skipClose` is set, just passes
    // through to the base.
    const bool first = !isClosing && !skipClose;
    Popup::Close();
    if (!first) return;
    if (GameScene* gs = GameScene::main()) {
        if (gs->sceneOverlayCanvas && gs->isPlaying)
            gs->sceneOverlayCanvas->gameObject().SetActive(true);
        // Pay has already told the scene once. The condition matters for a popup closed without
        // payment: its gift is not reported as paid.
        if (isCalim) gs->GiftPaid();
    }
}

}  // namespace mf

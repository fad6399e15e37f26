/*
 * Presents a hero that has just evolved, starting from its old look and then revealing the new
 * one. The record already holds the evolved hero when SetData runs, so SetData steps one skin back
 * for the first picture. OnShowDone leads to ShowNewRank, which puts in the current skin and
 * starts the burst. From then on Update counts burst down, and the plate's painter draws its rays
 * from that same number until it reaches zero.
 */
#include "ui/PopupEvovleDone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/HeroPicture.h"
#include "ui/HeroView.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupEvovleDone::Build() {
    // The canvas width less 24, held between 300 and 480: a canvas of 400 gives 376, one of 800
    // gives 480 and one of 310 gives 300.
    const float pw = std::min(480.0f, std::max(UiCanvas::CanvasSize().x - 24, 300.0f));
    AddBackdrop(0.75f);
    UiImage* panel = AddPanel(pw, 620, "EVOLVED!");
    GameObject& p = panel->gameObject();
    UiImage* plate =
        UiFactory::Image(p, "picturePlate", {0.5f, 0}, {0, 90}, {260, 250}, Color(0, 0, 0, 0));
    plate->pivot = {0.5f, 0};
    plate->painter = [this](DrawList& l, const UiRect& r) {
        // The burst of the new rank: rays fading out.
        if (burst <= 0) return;
        const Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
        // Full strength while more than a second is left, then a fade over the last one: of the
        // 1.5 seconds the first half second does not fade, and at 0.5 left the rays have half
        // their strength.
        const float a = std::min(1.0f, burst);
        for (int k = 0; k < 12; ++k) {
            // Twelve rays 30 degrees apart (0.5235988 radians). Adding burst to the angle makes
            // the whole star turn while the time runs down.
            const float t = 0.5235988f * float(k) + burst;
            l.Line(c, {c.x + std::cos(t) * r.w * 0.6f, c.y + std::sin(t) * r.h * 0.6f}, 10,
                   WithAlpha(UiPalette::Gold, 0.6f * a));
        }
    };
    GameObject* go = p.scene().CreateGameObject("evolvedPicture", &plate->gameObject().transform());
    picture = go->AddComponent<HeroPicture>();
    picture->stretch = true;
    infoObj = UiFactory::Group(p, "infoObj", {0.5f, 0}, {0, 346}, {pw - 40, 170});
    infoObj->pivot = {0.5f, 0};
    GameObject& info = infoObj->gameObject();
    rank = UiFactory::Image(info, "rank", {0.5f, 0}, {0, 0}, {200, 30}, Color(0, 0, 0, 0));
    rank->pivot = {0.5f, 0};
    rank->painter = [this](DrawList& l, const UiRect& r) {
        HeroView::DrawStars(l, r, stars, UiPalette::Gold);
    };
    txtLevel = UiFactory::Text(info, "txtLevel", "", {0.5f, 0}, {0, 36}, {pw - 60, 30}, 24);
    txtLevel->pivot = {0.5f, 0};
    txtDmg = UiFactory::Text(info, "txtDmg", "", {0.5f, 0}, {-(pw - 60) / 4, 72},
                             {(pw - 60) / 2, 30}, 24, HexColor(0xFFB38A));
    txtDmg->pivot = {0.5f, 0};
    txtHp = UiFactory::Text(info, "txtHp", "", {0.5f, 0}, {(pw - 60) / 4, 72}, {(pw - 60) / 2, 30},
                            24, HexColor(0x9BE7A0));
    txtHp->pivot = {0.5f, 0};
    txtDescription = UiFactory::Text(info, "txtDescription", "", {0.5f, 0}, {0, 116}, {pw - 60, 30},
                                     24, UiPalette::Gold);
    txtDescription->pivot = {0.5f, 0};
    btnEvolveDone = UiFactory::Button(p, "btnEvolveDone", "OK", {0.5f, 0}, {0, 526}, {220, 68},
                                      UiPalette::Green, 30);
    btnEvolveDone->pivot = {0.5f, 0};
    btnEvolveDone->SetListener([this] {
        PlaySound("BtnClick");
        Close();
    });
}

// Needs Build first, as it writes straight into the widgets. With no record for the id it returns
// early and the texts stay as they were.
void PopupEvovleDone::SetData(ItemID id, const std::string& description) {
    heroID = id;
    newRankShown = false;
    const UserHero* h = user_.userData ? user_.GetHero(id) : nullptr;
    if (!h) return;
    // The clone is made with the record's star, level and cap, so damage and hit points are those
    // after the evolution. It may be null: then both read as 0 and the id's own name stands in for
    // the character's.
    auto data =
        CharacterDataManager::Instance().GetHeroClone(id, h->Star(), h->level, h->curMaxLevel);
    // One skin back is the look before the evolution; the floor of 0 keeps a hero still on its
    // first skin from asking for index -1.
    picture->Show(id, std::max(0, h->SkinIdx() - 1), 0);
    txtLevel->text = "Level  " + std::to_string(h->level) + "/" + std::to_string(h->curMaxLevel);
    // Star() counts from zero, so a hero raised to star 1 shows two stars.
    stars = h->Star() + 1;
    txtDmg->text = "DMG " + NumberUtils::ToKMB(data ? data->GetTotalDmgLevel() : 0);
    txtHp->text = "HP " + NumberUtils::ToKMB(data ? data->hp.Value() : 0);
    const std::string name =
        data && !data->characterName.empty() ? data->characterName : ToString(id);
    txtDescription->text = description + name;
}

void PopupEvovleDone::OnShow() {
    Popup::OnShow();
    PlaySound("PopupEvovleDone");
}

void PopupEvovleDone::OnShowDone() {
    ShowNewRank();
}

// Reads the record again by heroID, so SetData must have run. Without a record neither the burst
// nor the new skin appears, and newRankShown stays false.
void PopupEvovleDone::ShowNewRank() {
    const UserHero* h = user_.userData ? user_.GetHero(heroID) : nullptr;
    if (!h) return;
    burst = 1.5f;
    newRankShown = true;
    picture->Show(heroID, h->SkinIdx(), 0);
}

void PopupEvovleDone::Update() {
    // Stops at exactly zero, the value at which the painter draws nothing. Unscaled time keeps the
    // burst running when game time is slowed or stopped.
    if (burst > 0) burst = std::max(0.0f, burst - Time::unscaledDeltaTime());
}

}  // namespace mf

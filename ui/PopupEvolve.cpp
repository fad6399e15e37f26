/*
 * Shows a hero before and after its evolution and, on the button, carries the evolution out. Build
 * makes the widgets, SetData stores the hero's id and fills them from the user's record, and
 * OnShow arms the button. OnShow and OnEvolveClick look the record up again by the stored id, so
 * SetData has to come after Build and before OnShow. After the evolution a result card opens, and
 * closing that card closes this popup too.
 */
#include "ui/PopupEvolve.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/HeroPicture.h"
#include "ui/HeroView.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupEvolve::Build() {
    UiImage* panel = AddFittedPanel(640, "EVOLVE");
    const float inner = panel->size.x - 32;
    GameObject& p = panel->gameObject();
    // Two plates with 60 between them: an inner width of 448 gives plates of 194 centred at -127
    // and 127, so each runs from 30 to 224 away from the middle and ends at the inner edge.
    const float picW = std::floor((inner - 60) / 2);
    auto side = [&](const char* name, float x, HeroPicture*& pic, UiImage*& rank, int& stars) {
        UiImage* plate =
            UiFactory::Image(p, name, {0.5f, 0}, {x, 90}, {picW, 230}, HexColor(0x1B2547), 18);
        plate->pivot = {0.5f, 0};
        GameObject* go = p.scene().CreateGameObject(std::string(name) + "Picture",
                                                    &plate->gameObject().transform());
        pic = go->AddComponent<HeroPicture>();
        pic->stretch = true;
        pic->margin = 6;
        rank = UiFactory::Image(p, std::string(name) + "Rank", {0.5f, 0}, {x, 326}, {picW, 26},
                                Color(0, 0, 0, 0));
        rank->pivot = {0.5f, 0};
        // The painter outlives this call, so it keeps the address of the member (oldStars or
        // newStars). It reads the number at each draw, which is why SetData only has to store a
        // new one.
        int* count = &stars;
        rank->painter = [count](DrawList& l, const UiRect& r) {
            HeroView::DrawStars(l, r, *count, UiPalette::Gold);
        };
    };
    side("oldHero", -(picW / 2 + 30), oldPicture, oldRank, oldStars);
    side("newHero", picW / 2 + 30, newPicture, newRank, newStars);
    UiImage* arrow = UiFactory::Image(p, "arrow", {0.5f, 0}, {0, 180}, {40, 50}, Color(0, 0, 0, 0));
    arrow->pivot = {0.5f, 0};
    arrow->painter = [](DrawList& l, const UiRect& r) {
        Vec2f tri[3] = {
            {r.x + 4, r.y + 4}, {r.x + r.w - 4, r.y + r.h / 2}, {r.x + 4, r.y + r.h - 4}};
        l.Polygon(tri, UiPalette::Gold);
    };
    evolveUI.Build(p, inner, 366);
    btnEvolveNow = UiFactory::Button(p, "btnEvolveNow", "EVOLVE", {0.5f, 0}, {0, 540}, {260, 72},
                                     HexColor(0xE0A800), 30);
    btnEvolveNow->pivot = {0.5f, 0};
}

// The record's star counts from zero: a Star() of 0 is drawn as one star now and two after. The
// evolved picture is the next skin index. Without a record only the id and the requirement change,
// and the widgets keep what they had.
void PopupEvolve::SetData(ItemID id, std::optional<UpgradeRequire> requireData) {
    heroID = id;
    require = std::move(requireData);
    const UserHero* h = user_.userData ? user_.GetHero(id) : nullptr;
    if (!h) return;
    oldPicture->Show(id, h->SkinIdx(), 0);
    newPicture->Show(id, h->SkinIdx() + 1, 0);
    oldStars = h->Star() + 1;
    newStars = h->Star() + 2;
    evolveUI.SetData(*h, true);
}

void PopupEvolve::OnShow() {
    const UserHero* h = user_.userData ? user_.GetHero(heroID) : nullptr;
    // A successful evolution leaves the button off, so each showing turns it on again.
    btnEvolveNow->interactable = true;
    btnEvolveNow->SetListener([this] { OnEvolveClick(); });
    evolveHighlighted = h && h->CanEvolve();
    // Grey is only a colour here: the button stays pressable, so that a press can tell the player
    // what is still needed.
    btnEvolveNow->color = evolveHighlighted ? HexColor(0xE0A800) : UiPalette::Grey;
    Popup::OnShow();
}

void PopupEvolve::OnEvolveClick() {
    PlaySound("BtnClick");
    const UserHero* h = user_.userData ? user_.GetHero(heroID) : nullptr;
    if (!h) return;
    if (!h->CanEvolve()) {
        // Below the cap (or with nothing left to evolve) the popup says what to do first.
        const int cap = h->curMaxLevel;
        PopupNotice::Show("Notice", h->level < cap
                                        ? "Upgrade hero to level " + std::to_string(cap)
                                        : std::string("This hero cannot evolve any further"));
        return;
    }
    // Unpressable before the change: a second press in the same moment evolves nothing.
    btnEvolveNow->interactable = false;
    const ItemID id = heroID;
    // Changed and saved before the card opens, because the card reads the new star, cap and skin
    // from this same record.
    user_.UpStarHero(id);
    user_.Save();
    if (auto* m = PopupManager::Instance()) {
        // The card's callbacks hold a Ref instead of a bare this, and look the popup up when the
        // card closes, so a popup that is gone by then is skipped.
        Ref<Popup> self(this);
        m->Open<PopupEvovleDone>(PopupID::PopupEvovleDone, [id, self](PopupEvovleDone* done) {
            done->SetData(id, "You evolved for ");
            done->onCloseDone.AddListener(self.Get(), [self] {
                if (Popup* p = self.Get()) p->Close();
            });
        });
    }
}

}  // namespace mf

/*
 * Dresses a HUD button as the airplane offer and carries it from press to reward. Attach builds
 * the pictures and the component; SetUp, run on each enable, chooses the two units, and both the
 * painters and OnReward work from that choice. A press asks the ads service for a rewarded video,
 * and its reward callback is what leads to OnReward.
 */
#include "ui/MayBay.h"

#include <algorithm>
#include <cmath>

#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserData.h"
#include "player/UserHero.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IPlayerStore.h"
#include "ui/PopupSpinCard.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

MayBay* MayBay::Attach(UiButton& b, GameContext& context) {
    GameObject& go = b.gameObject();
    if (UiText* label = UiFactory::LabelOf(b)) label->text = "";
    // The plane fills the button (the HUD layout sizes it for the screen) above the two unit
    // pictures in its bottom corners, within a small margin; Fit sizes them.
    UiImage* plane =
        UiFactory::Image(go, "plane", {0.5f, 0}, {0, kMargin}, {1, 1}, Color(0, 0, 0, 0));
    plane->painter = [](DrawList& l, const UiRect& r) { UiArt::Plane(l, r); };
    // The pictures let the pointer through, so a press on the art still reaches the button.
    plane->raycastTarget = false;
    auto* m = go.AddComponent<MayBay>(context);
    m->button = &b;
    m->planePicture = plane;
    m->meleePicture = UiFactory::Image(go, "meleePicture", {0, 1}, {kMargin, -kMargin}, {1, 1},
                                       Color(0, 0, 0, 0));
    m->rangePicture = UiFactory::Image(go, "rangePicture", {1, 1}, {-kMargin, -kMargin}, {1, 1},
                                       Color(0, 0, 0, 0));
    for (UiImage* i : {m->meleePicture, m->rangePicture}) i->raycastTarget = false;
    m->Fit();
    return m;
}

// Derives every size from the button: at 120 by 100 the unit pictures are 40 square and the plane
// is 114 by 74 (100 less two margins of 3 and half a picture). The floor of 1 keeps the plane's
// size positive on a tiny button.
void MayBay::Fit() {
    if (!button) return;
    const Vec2 b = button->size;
    const float icon = std::round(b.y * 0.4f);
    for (UiImage* i : {meleePicture, rangePicture})
        if (i) i->size = {icon, icon};
    // The pictures may overlap the plane's lower part (its wing and ends), not its body.
    if (planePicture)
        planePicture->size = {std::max(b.x - 2 * kMargin, 1.0f),
                              std::max(b.y - 2 * kMargin - icon / 2, 1.0f)};
}

void MayBay::LateUpdate() {
    Fit();  // the layout may have resized the button since
}

void MayBay::OnEnable() {
    SetUp();
}

// Starts from the first unit of each kind, so a formation lacking one kind still gets a unit of
// it; None remains only when that kind's list is empty. Within a kind the higher id counts as the
// stronger.
void MayBay::SetUp() {
    idRange = ItemType::ranges.empty() ? ItemID::None : ItemType::ranges.front();
    idMelee = ItemType::meeles.empty() ? ItemID::None : ItemType::meeles.front();
    const User& u = User::Instance();
    if (u.userData)
        for (ItemID id : u.userData->doiHinh.quanIDs) {
            if (ItemType::IsRange(id)) {
                if (id > idRange) idRange = id;
            } else if (ItemType::IsMeele(id) && id > idMelee) {
                idMelee = id;
            }
        }
    // Copied so that the painters hold plain values and need no pointer back to this component.
    const ItemID range = idRange, melee = idMelee;
    if (rangePicture)
        rangePicture->painter = [range](DrawList& l, const UiRect& r) {
            UiArt::ItemIcon(l, range, r);
        };
    if (meleePicture)
        meleePicture->painter = [melee](DrawList& l, const UiRect& r) {
            UiArt::ItemIcon(l, melee, r);
        };
    if (button) button->SetListener([this] { OnClick(); });
}

void MayBay::OnClick() {
    context_.audio->PlaySound("BtnClick");
    // The video can outlast this component; the reference lets the callback find out and do
    // nothing.
    Ref<MayBay> self(this);
    context_.ads->ShowVideoReward(AdLocation::MayBay,
                                  [self] {
                                      if (MayBay* m = self.Get()) m->OnReward();
                                  },
                                  {});
}

void MayBay::OnReward() {
    User& u = User::Instance();
    if (!u.userData) return;
    for (ItemID id : {idMelee, idRange}) {
        // None means that kind has no unit to give; the other one is still delivered.
        if (id == ItemID::None) continue;
        PopupSpinCard::PlaceUnit(id);
        if (UserHero* h = u.GetHero(id); h && !h->Unlocked()) u.UnlockHero(id);
    }
    context_.audio->PlaySound("Spawn");
    context_.player->SaveOnce();  // both units, and their heroes, in one write
}

}  // namespace mf

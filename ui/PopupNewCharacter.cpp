/*
 * Presents one unit with its name and base stats and, when the unit is new and the first two level
 * tutorials are done, offers coins for a video. Build creates the widgets with empty texts, and
 * SetData fills them and binds the buttons before the manager calls OnShow. `paying` links the
 * steps of the offer: OnAds sets it, a failed video, the end of the coin flight or the next OnShow
 * clears it, and meanwhile RefusesBack holds the popup open against the back action.
 */
#include "ui/PopupNewCharacter.h"

#include <algorithm>
#include <cstdint>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/TutID.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "ui/CoinFlight.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupNewCharacter::Build() {
    AddBackdrop(0.75f);
    UiImage* panel = AddPanel(460, 700, "");
    GameObject& p = panel->gameObject();
    UiImage* head =
        UiFactory::Image(p, "TitleBG", {0.5f, 0}, {0, 8}, {420, 70}, UiPalette::Header, 22);
    head->pivot = {0.5f, 0};
    txtTitle =
        UiFactory::Text(head->gameObject(), "txtTitle", "", {0.5f, 0.5f}, {0, 0}, {400, 70}, 38);
    txtTitle->outline = true;
    // A halo behind the unit.
    UiImage* halo = UiFactory::Image(p, "halo", {0.5f, 0}, {0, 96}, {260, 260}, Color(0, 0, 0, 0));
    halo->pivot = {0.5f, 0};
    // Four circles, each smaller and stronger than the last, overlap into a glow: at a width of
    // 260 the radii are 130, 109.2, 88.4 and 67.6, and the alphas 0.08, 0.14, 0.20 and 0.26.
    halo->painter = [](DrawList& l, const UiRect& r) {
        const Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
        for (int k = 0; k < 4; ++k)
            l.Circle(c, r.w * (0.5f - 0.08f * float(k)),
                     Color(1, 0.85f, 0.3f, 0.08f + 0.06f * float(k)));
    };
    picture = UiFactory::Image(p, "picture", {0.5f, 0}, {0, 116}, {220, 220}, Color(0, 0, 0, 0));
    picture->pivot = {0.5f, 0};
    // Reads heroID at each draw, so SetData changes the picture by assigning the id. The image's
    // own colour is transparent.
    picture->painter = [this](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, heroID, r); };
    txtName =
        UiFactory::Text(p, "txtName", "", {0.5f, 0}, {0, 364}, {420, 40}, 32, UiPalette::Gold);
    txtName->pivot = {0.5f, 0};
    txtName->outline = true;
    txtAtk =
        UiFactory::Text(p, "txtAtk", "", {0.5f, 0}, {-100, 414}, {190, 34}, 26, HexColor(0xFFB38A));
    txtAtk->pivot = {0.5f, 0};
    txtHp =
        UiFactory::Text(p, "txtHp", "", {0.5f, 0}, {100, 414}, {190, 34}, 26, HexColor(0x9BE58F));
    txtHp->pivot = {0.5f, 0};

    btnAds = UiFactory::AdButton(p, "btnAds", "", {0.5f, 1}, {0, -118}, {300, 76},
                                 UiPalette::Header, 28, AdIconPlace({20, 0}, 40, "ads"));
    btnAds->pivot = {0.5f, 1};
    GameObject& a = btnAds->gameObject();
    iconGold = UiFactory::Image(a, "iconGold", {0.5f, 0.5f}, {-30, 0}, {40, 40}, Color(0, 0, 0, 0));
    iconGold->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    goldAdsTxt = UiFactory::Text(a, "goldAdsTxt", "", {0.5f, 0.5f}, {50, 0}, {130, 44}, 32,
                                 UiPalette::White);
    goldAdsTxt->outline = true;
    btnCool = UiFactory::Button(p, "btnCool", "COOL", {0.5f, 1}, {0, -28}, {220, 72},
                                UiPalette::Green, 32);
    btnCool->pivot = {0.5f, 1};
}

void PopupNewCharacter::OnShow() {
    // The manager reuses the popup object, so a payment flag left from an earlier showing must not
    // block this one.
    paying = false;
    Popup::OnShow();
}

void PopupNewCharacter::SetData(const std::string& title, ItemID id, bool isNew) {
    PlaySound("NewHero");
    txtTitle->text = title;
    heroID = id;
    isNewHero = isNew;
    heroData = CharacterDataManager::Instance().Get(id);
    User& u = User::Instance();
    // Without user data the tutorials count as not done, which also hides the advertisement
    // button.
    const bool tutDone =
        u.userData && u.IsCompletedTutID(TutID::Level1) && u.IsCompletedTutID(TutID::Level2);
    btnAds->gameObject().SetActive(isNew && tutDone);
    const std::int64_t level = u.userData ? u.Item(ItemID::PlayingLevel) : 0;
    // Worked out in 64 bits and clamped before the cast to int: level 3 gives 3 * 1000 + 5000 =
    // 8000, and missing user data counts as level 0 and gives 5000.
    goldReward = int(std::clamp<std::int64_t>(level * 1000 + 5000, 0, INT32_MAX));
    goldAdsTxt->text = NumberUtils::ToKMB(goldReward);
    // A unit without a definition or a written name shows its id as text, and its stats fall back
    // to 0.
    txtName->text =
        heroData && !heroData->characterName.empty() ? heroData->characterName : ToString(id);
    txtAtk->text = "ATK " + std::to_string(heroData ? heroData->baseAtk : 0);
    txtHp->text = "HP " + std::to_string(heroData ? heroData->baseHP : 0);
    // An earlier showing may have left btnCool disabled by the coin flight, so both buttons are
    // enabled afresh.
    btnCool->interactable = btnAds->interactable = true;
    btnCool->SetListener([this] {
        PlaySound("BtnClick");
        Close();
    });
    btnAds->SetListener([this] { OnAds(); });
}

// Does nothing when no manager is running. The lambda copies the title because the manager calls
// it from a routine that can outlive this call.
void PopupNewCharacter::Open(const std::string& title, ItemID id, bool isNew) {
    if (auto* m = PopupManager::Instance())
        m->Open<PopupNewCharacter>(
            PopupID::PopupNewCharacter,
            [title, id, isNew](PopupNewCharacter* p) { p->SetData(title, id, isNew); });
}

void PopupNewCharacter::OnAds() {
    // A second press while a video or the flight is under way is dropped.
    if (paying) return;
    PlaySound("BtnClick");
    paying = true;
    // The video's callbacks can arrive after the popup is destroyed, so they hold a Ref and test
    // it instead of keeping `this`.
    Ref<PopupNewCharacter> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::PopupNewCharacter,
        [self] {
            PopupNewCharacter* p = self.Get();
            if (!p || !p->IsShown()) return;
            User& u = User::Instance();
            if (!u.userData) return;
            // Copied once, so the amount paid and the amount flown are the same.
            const int reward = p->goldReward;
            // The whole bonus is saved before anything flies; the flight only shows it.
            u.AddItem(ItemID::Gold, reward, AdLocation::None);
            u.Save();
            p->btnAds->gameObject().SetActive(false);
            // Both ways out by button are shut while the coins fly; the end of the flight closes
            // the popup.
            p->btnCool->interactable = false;
            CoinFlight::Fly(*p->Services().audio, reward, p->iconGold->CanvasCenter(), [self] {
                if (PopupNewCharacter* q = self.Get()) {
                    q->paying = false;
                    q->Close();
                }
            });
        },
        [self] {
            // The popup stays open and the offer can be tried again. The notice appears even if
            // the popup itself has gone.
            if (PopupNewCharacter* p = self.Get()) p->paying = false;
            PopupNotice::ShowAdsUnavailable();
        });
}

}  // namespace mf

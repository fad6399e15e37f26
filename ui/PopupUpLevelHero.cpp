/*
 * Shows one hero's level state and turns a press of the button into a paid level or a step to the
 * evolve popup. SetData draws the hero and then listens to item and level events, each of which
 * runs ShowHero again. ShowHero takes a fresh view of the record and hands its upgrade type to
 * SetUpgradeType, which derives the price, the requirements and the look of the button.
 * OnUpLevelClick acts on that stored state, so it must follow a ShowHero.
 */
#include "ui/PopupUpLevelHero.h"

#include <string>

#include "board/BuyManager.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupManager.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

PopupUpLevelHero::PopupUpLevelHero(User& user) : user_(user) {}

// The event handlers capture this, so they have to be gone before the popup is.
PopupUpLevelHero::~PopupUpLevelHero() {
    StopListening();
}

void PopupUpLevelHero::Build() {
    UiImage* panel = AddFittedPanel(680, "LEVEL UP");
    const float inner = panel->size.x - 32;
    GameObject& p = panel->gameObject();
    block.Build(p, inner, {0, 90});
    // One row per milestone the table can have (levels 5 and 10 of the ten levels).
    for (int i = 0; i < UserHero::AllMaxLevel / UserHero::MaxLevelUpgrade; ++i) {
        // Rows sit 50 apart, at 402 and 452. A third would start at 502 and run into the price at
        // 510, so more milestones need a new layout.
        UI_UnlockLevel row;
        row.Build(p, i, inner, 402 + float(i) * 50);
        unlockLevels.push_back(row);
    }
    priceObj = UiFactory::Group(p, "price", {0.5f, 0}, {0, 510}, {220, 40});
    priceObj->pivot = {0.5f, 0};
    UiImage* coin = UiFactory::Image(priceObj->gameObject(), "coin", {0, 0.5f}, {20, 0}, {36, 36},
                                     Color(0, 0, 0, 0));
    coin->pivot = {0, 0.5f};
    coin->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    txtGold = UiFactory::Text(priceObj->gameObject(), "txtGold", "", {0, 0.5f}, {64, 0}, {150, 36},
                              30, UiPalette::Gold);
    txtGold->pivot = {0, 0.5f};
    txtGold->align = TextAlign::Left;
    txtGold->outline = true;
    btnUpgrade = UiFactory::Button(p, "btnUpgrade", "UPGRADE", {0.5f, 0}, {0, 562}, {260, 72},
                                   UiPalette::Green, 30);
    btnUpgrade->pivot = {0.5f, 0};
}

void PopupUpLevelHero::Update() {
    // Unscaled time keeps the block moving while the game's time scale is zero.
    block.Tick(Time::unscaledDeltaTime());
}

void PopupUpLevelHero::OnDisable() {
    // A closed popup stops redrawing itself; only SetData subscribes it again.
    StopListening();
    Popup::OnDisable();
}

void PopupUpLevelHero::StopListening() {
    GameEvent::OnItemChanged.RemoveListener(this);
    GameEvent::OnUpLevelHero.RemoveListener(this);
}

void PopupUpLevelHero::SetData(ItemID heroID) {
    ShowHero(heroID);
    btnUpgrade->SetListener([this] { OnUpLevelClick(); });
    // The handlers read showingHero when the event fires and ignore the event's own arguments, so
    // a change to another item or hero still redraws the hero on show.
    GameEvent::OnItemChanged.Subscribe(this, [this](ItemID, int) { ShowHero(showingHero); });
    GameEvent::OnUpLevelHero.Subscribe(this, [this](ItemID) { ShowHero(showingHero); });
}

void PopupUpLevelHero::ShowHero(ItemID heroID) {
    HeroView v = HeroView::Of(user_, heroID);
    // A hero without a valid view leaves the previous hero, its texts and its price on screen.
    if (!v.valid()) return;
    view_ = std::move(v);
    showingHero = heroID;
    block.Show(view_);
    const CharacterData* def = CharacterDataManager::Instance().Get(heroID);
    for (std::size_t i = 0; i < unlockLevels.size(); ++i) {
        // The hero's evolve count limits its rows: a count of 0 fills only row 0 (level 5), a
        // count of 1 also row 1 (level 10). The other rows get null data.
        const bool inTable = def && int(i) <= def->soLanEvovle;
        unlockLevels[i].SetData(*view_.record,
                                inTable ? def->GetUpgradeData(5 + 5 * int(i)) : nullptr);
    }
    SetUpgradeType(view_.type);
}

void PopupUpLevelHero::SetUpgradeType(mf::UpgradeType type) {
    upgradeType_ = type;
    const UserHero* h = view_.record;
    // The method is public and may run before a hero is shown, when there is no record yet.
    if (!h) return;
    upgradeHighlighted = h->CanUpLevel();
    btnUpgrade->gameObject().SetActive(h->level < UserHero::AllMaxLevel);
    btnUpgrade->color = upgradeHighlighted ? UiPalette::Green : UiPalette::Grey;
    if (UiText* label = UiFactory::LabelOf(*btnUpgrade))
        label->text = type == mf::UpgradeType::Evolve ? "EVOLVE" : "UPGRADE";
    const CharacterData* def = CharacterDataManager::Instance().Get(showingHero);
    // Cleared first, so that a hero without a definition, or of another upgrade type, keeps no
    // price or requirement from the one shown before.
    evolveRequire.reset();
    upLevelRequire.reset();
    GoldRequire = 0;
    if (def && type != mf::UpgradeType::Unlock)
        evolveRequire = def->GetUpgradeRequire(h->curMaxLevel, mf::UpgradeType::Evolve);
    if (def && type == mf::UpgradeType::Level) {
        // Requirements are listed under the level being reached: a hero at level 3 asks for the
        // entry of level 4. Without an entry GoldRequire stays 0 and the price is hidden below.
        upLevelRequire = def->GetUpgradeRequire(h->level + 1, mf::UpgradeType::Level);
        if (upLevelRequire) GoldRequire = upLevelRequire->Get(ItemID::Gold);
    }
    txtGold->text = NumberUtils::ToKMB(GoldRequire);
    priceObj->gameObject().SetActive(GoldRequire != 0);
    block.SetBackdrops(upgradeHighlighted);
}

void PopupUpLevelHero::OnUpLevelClick() {
    PlaySound("BtnClick");
    if (upgradeType_ == mf::UpgradeType::Evolve) {
        if (auto* m = PopupManager::Instance()) {
            // Copied into the callback, because a later ShowHero resets evolveRequire and may
            // change showingHero.
            const ItemID id = showingHero;
            auto require = evolveRequire;
            m->Open<PopupEvolve>(PopupID::PopupEvolve,
                                 [id, require](PopupEvolve* p) { p->SetData(id, require); });
        }
        return;
    }
    // For the remaining types the press only makes its click sound.
    if (upgradeType_ != mf::UpgradeType::Level) return;
    if (!buy_) buy_ = std::make_unique<BuyManager>(Services());
    const ItemID id = showingHero;
    buy_->Buy(
        {{ItemID::Gold, float(GoldRequire)}}, {},
        [this, id](bool ok) {
            if (!ok) return;
            // The record is looked up again by the id captured at the click, and nothing is raised
            // unless the hero can still take a plain level at the moment the payment reports back.
            const UserHero* h = user_.GetHero(id);
            if (!h || h->UpgradeType() != mf::UpgradeType::Level) return;
            PlaySound("UpgradeHero");
            ++upgradesPlayed;
            block.PlayUpgrade();
            user_.UpLevelHero(id);
            // The coins and the level reach the disk together.
            user_.Save();
        },
        AdLocation::GoldUpLevelHero);
}

}  // namespace mf

/*
 * Runs the hero screen around one shown hero, whose id is the key for everything else on it.
 * ShowHero is the central step: it takes a fresh HeroView, announces the change, fills the large
 * block and the skill, and hands over to SetUpgradeType, which sets the buttons and the evolution
 * meter. Cell presses and game events lead back into one of these two, so the screen is redrawn
 * from the user's record and not patched by hand. OnShow subscribes to the events, and both
 * OnDisable and the destructor unsubscribe.
 */
#include "ui/PopupHero.h"

#include <algorithm>
#include <string>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupManager.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/UI_HeroCell.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr float kCellGap = 8, kCellH = 118;
}  // namespace

PopupHero::PopupHero(User& user) : user_(user) {}

// The event callbacks capture this, so they must also go when the popup is destroyed without
// having been hidden first.
PopupHero::~PopupHero() {
    StopListening();
}

void PopupHero::Build() {
    UiImage* panel = AddFittedPanel(860, "HEROES");
    const float inner = panel->size.x - 32;
    GameObject& p = panel->gameObject();
    block.Build(p, inner, {0, 90});
    skillInfo.Build(p, inner, 398);

    // Two columns with 12 between them: an inner width of 512 gives columns of 250 centred at -131
    // and 131.
    const float half = (inner - 12) / 2;
    evolveMeter = UiFactory::Group(p, "evolveMeter", {0.5f, 0}, {half / 2 + 6, 470}, {half, 22});
    evolveMeter->pivot = {0.5f, 0};
    // The bar leaves 64 free on the right for the count, which is 60 wide. The fill is pivoted on
    // its left edge, so changing its width alone makes it grow to the right.
    UiImage* bar = UiFactory::Image(evolveMeter->gameObject(), "evolveBar", {0, 0.5f}, {0, 0},
                                    {half - 64, 16}, HexColor(0x11183A), 8);
    bar->pivot = {0, 0.5f};
    evolveFill = UiFactory::Image(bar->gameObject(), "evolveFill", {0, 0.5f}, {0, 0}, {0, 16},
                                  HexColor(0xB08900), 8);
    evolveFill->pivot = {0, 0.5f};
    txtEvolve = UiFactory::Text(evolveMeter->gameObject(), "txtEvolve", "", {1, 0.5f}, {0, 0},
                                {60, 22}, 18);
    txtEvolve->pivot = {1, 0.5f};
    txtEvolve->align = TextAlign::Right;

    btnUpLevel = UiFactory::Button(p, "btnUpLevel", "LEVEL UP", {0.5f, 0}, {-(half / 2 + 6), 498},
                                   {half, 64}, UiPalette::Green, 26);
    btnUpLevel->pivot = {0.5f, 0};
    btnEvolve = UiFactory::Button(p, "btnEvolve", "EVOLVE", {0.5f, 0}, {half / 2 + 6, 498},
                                  {half, 64}, HexColor(0xB08900), 26);
    btnEvolve->pivot = {0.5f, 0};

    txtLocked = UiFactory::Text(p, "txtLocked", "Merge units to unlock this hero", {0.5f, 0},
                                {0, 510}, {inner, 40}, 22, HexColor(0xC9D6F2));
    txtLocked->pivot = {0.5f, 0};
    txtLocked->gameObject().SetActive(false);

    // The list: the melee merge chain in order, five to a row.
    const auto& chain = CharacterDataManager::Instance().meelesMergerOrder;
    // Five cells and four gaps share the width: 512 gives cells of 96. The cell with index 7 then
    // sits at column 2, row 1, which is x 208 and y 126. The group's height has room for two rows,
    // ten cells.
    const float cw = std::floor((inner - 4 * kCellGap) / 5);
    UiElement* list =
        UiFactory::Group(p, "heroCells", {0.5f, 0}, {0, 582}, {inner, 2 * kCellH + kCellGap});
    list->pivot = {0.5f, 0};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        auto cell = std::make_unique<UI_HeroCell>(user_);
        const float x = float(i % 5) * (cw + kCellGap);
        const float y = float(i / 5) * (kCellH + kCellGap);
        cell->Build(list->gameObject(), chain[i].id, x, y, cw, kCellH);
        showingHeroCells.push_back(std::move(cell));
    }
}

void PopupHero::OnShow() {
    for (auto& cell : showingHeroCells)
        cell->SetData(
            cell->heroID,
            [this](ItemID id) {
                PlaySound("BtnSelect");
                OnChangeHero(id);
            },
            true, true, true, -1, false, false);
    // Cleared so that SetShowingHero sees a change and announces the hero even when it is the one
    // shown last time.
    showingHero_ = ItemID::None;
    ShowHero(user_.UsingHero());
    btnEvolve->SetListener([this] { OnEvolveClick(); });
    btnUpLevel->SetListener([this] { OnUpLevelClick(); });
    // A newly unlocked melee hero takes over the screen; unlocking anything else only refreshes
    // the hero already shown.
    GameEvent::OnUnlockHero.Subscribe(
        this, [this](ItemID id) { ShowHero(ItemType::IsMeele(id) ? id : showingHero_); });
    GameEvent::OnUpLevelHero.Subscribe(this, [this](ItemID id) {
        if (id == showingHero_) ShowHero(id);
    });
    GameEvent::OnUpStarHero.Subscribe(this, [this](ItemID id) {
        if (id == showingHero_) ShowHero(id);
    });
    // The event's own id is ignored and the hero in use is read from the user, so the screen
    // follows the record. A hero already on show is not drawn again.
    GameEvent::OnChangeUsingHero.Subscribe(this, [this](ItemID) {
        const ItemID id = user_.UsingHero();
        if (id != showingHero_) ShowHero(id);
    });
    // Coins and counters change only what the buttons and the meter say.
    auto retype = [this] {
        if (const UserHero* h = user_.userData ? user_.GetHero(showingHero_) : nullptr)
            SetUpgradeType(h->UpgradeType());
    };
    GameEvent::OnItemChanged.Subscribe(this, [retype](ItemID, int) { retype(); });
    GameEvent::OnEvolveChanged.Subscribe(this, [retype](int, int) { retype(); });
    Popup::OnShow();
}

void PopupHero::OnDisable() {
    StopListening();
    Popup::OnDisable();
}

// Runs twice when a hidden popup is later destroyed, so each removal must bear being repeated. A
// new subscription in OnShow needs its counterpart here. The cells hold listeners of their own and
// are told to drop them too.
void PopupHero::StopListening() {
    GameEvent::OnUnlockHero.RemoveListener(this);
    GameEvent::OnUpLevelHero.RemoveListener(this);
    GameEvent::OnUpStarHero.RemoveListener(this);
    GameEvent::OnChangeUsingHero.RemoveListener(this);
    GameEvent::OnItemChanged.RemoveListener(this);
    GameEvent::OnEvolveChanged.RemoveListener(this);
    for (auto& cell : showingHeroCells) cell->StopListening();
}

// Raises the event only on a real change, and stores the id first, so a listener that asks
// showingHero() gets the new hero.
void PopupHero::SetShowingHero(ItemID id) {
    if (id == showingHero_) return;
    showingHero_ = id;
    GameEvent::OnChangeShowingHero.Invoke(id);
}

void PopupHero::OnChangeHero(ItemID id) {
    if (id != showingHero_) ShowHero(id);
}

void PopupHero::ShowHero(ItemID heroID) {
    HeroView v = HeroView::Of(user_, heroID);
    if (!v.valid()) {
        // Only melee heroes have a screen copy: anything else shows the hero in use.
        const ItemID fallback = user_.UsingHero();
        // The second lookup is skipped when the hero in use is the one that has just failed. If
        // nothing valid is found, the previous view and hero stay on the screen.
        if (fallback != heroID) v = HeroView::Of(user_, fallback);
        if (!v.valid()) {
            Log::Error("PopupHero: no hero to show for {}", ToString(heroID));
            return;
        }
    }
    // The view is stored before the change is announced, so listeners that read view() see the new
    // hero. Its id is used from here on, not heroID, since the fallback may have replaced the
    // hero. SetUpgradeType comes last because it looks the record up by showingHero_.
    view_ = std::move(v);
    SetShowingHero(view_.id);
    block.Show(view_);
    skillInfo.SetData(view_.skillIcon, "Ative Skill", view_.skillName, true);
    SetUpgradeType(view_.type);
}

// Derives the state of the buttons and the meter from the shown hero's record. One button serves
// two types: for Level it reads LEVEL UP, for Evolve it reads EVOLVE, and for other types it is
// hidden. Unlock shows the locked text. Without a record only upgradeType_ changes.
void PopupHero::SetUpgradeType(mf::UpgradeType type) {
    upgradeType_ = type;
    const UserHero* h = user_.userData ? user_.GetHero(showingHero_) : nullptr;
    if (!h) return;
    const bool showUp = type == mf::UpgradeType::Level || type == mf::UpgradeType::Evolve;
    btnUpLevel->gameObject().SetActive(showUp);
    txtLocked->gameObject().SetActive(type == mf::UpgradeType::Unlock);
    upLevelHighlighted = type == mf::UpgradeType::Level ? h->CanUpLevel() : h->CanEvolve();
    btnUpLevel->color = upLevelHighlighted ? UiPalette::Green : UiPalette::Grey;
    if (UiText* label = UiFactory::LabelOf(*btnUpLevel))
        label->text = type == mf::UpgradeType::Evolve ? "EVOLVE" : "LEVEL UP";

    // Emptied first, so that the last hero's requirement cannot reach the evolution popup when
    // this one is locked or has no definition.
    evolveRequire.reset();
    if (type != mf::UpgradeType::Unlock)
        if (const CharacterData* def = CharacterDataManager::Instance().Get(showingHero_))
            evolveRequire = def->GetUpgradeRequire(h->curMaxLevel, mf::UpgradeType::Evolve);
    // The meter fills with the hero's level towards its cap: the same rule as the button's
    // highlight and the evolve click (UserHero::CanEvolve).
    EvolveLevelRequire = h->EvolveLevelRequire();
    // Capped at the requirement, so the count never reads past full: with 20 required, level 12
    // gives 12/20 and level 25 gives 20/20.
    evolveOwned = std::min(h->level, std::max(EvolveLevelRequire, 0));
    // A requirement of zero hides the meter and the evolve button, and also keeps the division
    // below from dividing by zero.
    const bool meter = EvolveLevelRequire != 0;
    evolveMeter->gameObject().SetActive(meter);
    btnEvolve->gameObject().SetActive(meter);
    // Alone (nothing left to evolve) the level-up button takes the middle.
    btnUpLevel->pos.x = meter ? -btnEvolve->pos.x : 0;
    if (meter) {
        const float part = float(evolveOwned) / float(EvolveLevelRequire);
        // The width is taken from the bar itself, so the fill follows its size: 12/20 on a bar of
        // 186 fills 111.6.
        if (auto* bar = evolveFill->transform().parent()->gameObject().GetComponent<UiElement>())
            evolveFill->size.x = bar->size.x * std::clamp(part, 0.0f, 1.0f);
        txtEvolve->text = std::to_string(evolveOwned) + "/" + std::to_string(EvolveLevelRequire);
    }
    evolveHighlighted = h->CanEvolve();
    btnEvolve->color = evolveHighlighted ? HexColor(0xE0A800) : UiPalette::Grey;
    // A locked hero gets no backdrop highlight, even if one of the two checks would pass.
    block.SetBackdrops(h->unlocked && (h->CanUpLevel() || h->CanEvolve()));
}

// What the press does depends on the type stored by the last SetUpgradeType, so it matches the
// label on the button. Types other than Level and Evolve open nothing.
void PopupHero::OnUpLevelClick() {
    PlaySound("BtnClick");
    switch (upgradeType_) {
        case mf::UpgradeType::Level:
            if (auto* m = PopupManager::Instance()) {
                const ItemID id = showingHero_;
                m->Open<PopupUpLevelHero>(PopupID::PopupUpLevelHero,
                                          [id](PopupUpLevelHero* p) { p->SetData(id); });
            }
            break;
        case mf::UpgradeType::Evolve:
            PlaySound("BtnClick");
            OpenEvolve();
            break;
        default:
            break;
    }
}

void PopupHero::OnEvolveClick() {
    PlaySound("BtnClick");
    OpenEvolve();
}

void PopupHero::OpenEvolve() {
    auto* m = PopupManager::Instance();
    if (!m) return;
    // The id and the requirement are copied into the callback, so it needs nothing from this
    // screen when the manager runs it.
    const ItemID id = showingHero_;
    std::optional<UpgradeRequire> require = evolveRequire;
    m->Open<PopupEvolve>(PopupID::PopupEvolve,
                         [id, require](PopupEvolve* p) { p->SetData(id, require); });
}

}  // namespace mf

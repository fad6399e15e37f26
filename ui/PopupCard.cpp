/*
 * Shows the units and skills as cells in three tabs of one panel. SetTab hides all cells, then
 * fills the chosen tab from its table, taking hidden cells from two pools that grow on demand and
 * are kept between showings. OnShow picks the starting tab by a remote setting. Close adds the
 * advertisement step to the base close, with a stored mark deciding whether one is tried.
 */
#include "ui/PopupCard.h"

#include <string>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerCatalog.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/RemoteConfig.h"
#include "ui/CardCellView.h"
#include "ui/PopupManager.h"
#include "ui/SkillCellView.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr float kPanelW = 540, kPanelH = 820, kTabsY = 96, kCellsY = 170;
constexpr float kCardW = 116, kCardH = 190, kCardPitchX = 126, kCardPitchY = 200;
constexpr float kSkillPitchY = 154;
constexpr Color kActive = UiPalette::Header, kInactive = UiPalette::Grey;

// One mark per level, so level 4 is stored under "Level Show Popup4".
std::string PrefKey(int level) {
    return "Level Show Popup" + std::to_string(level);
}
}  // namespace

const std::vector<SkillInfo>& PopupCard::dictSkillsInfo() {
    return PlayerCatalog::Current().dictSkillsInfo;
}

// True once SetCloseWithoutInter has stored the mark; a missing key reads as 0, so the answer
// starts as false.
bool PopupCard::GetCloseWithoutInter(int level) {
    return Prefs::main().GetInt(PrefKey(level), 0) == 1;
}

void PopupCard::SetCloseWithoutInter(int level) {
    Prefs::main().SetInt(PrefKey(level), 1);
}

void PopupCard::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(kPanelW, kPanelH, "CARDS");
    AddCloseButton();
    GameObject& p = panel->gameObject();
    auto tabButton = [&](const std::string& name, const std::string& label, float x) {
        return UiFactory::Button(p, name, label, {0.5f, 0}, {x, kTabsY}, {160, 56}, kInactive, 24);
    };
    btnHero = tabButton("btnHero", "MELEE", -168);
    btnMonster = tabButton("btnMonster", "RANGED", 0);
    btnSkill = tabButton("btnSkill", "SKILLS", 168);
    btnHero->SetListener([this] {
        PlaySound("BtnClick");
        SetTab(PopupCardTab::Melee);
    });
    btnMonster->SetListener([this] {
        PlaySound("BtnClick");
        SetTab(PopupCardTab::Range);
    });
    btnSkill->SetListener([this] {
        PlaySound("BtnClick");
        SetTab(PopupCardTab::Skill);
    });
    cellParent =
        UiFactory::Group(p, "cellParent", {0.5f, 0}, {0, kCellsY}, {500, kPanelH - kCellsY});
    // With the pivot at the top centre, cell positions count down from the group's upper edge.
    cellParent->pivot = {0.5f, 0};
}

void PopupCard::OnShow() {
    Popup::OnShow();
    const bool showSkill = Services().remote->GetBooleanValue("show_skill", true);
    // Must come before SetTab, which reads the button's active state to decide whether the skill
    // tab may open.
    btnSkill->gameObject().SetActive(showSkill);
    SetTab(showSkill ? PopupCardTab::Skill : PopupCardTab::Melee);
}

// A hidden cell counts as free, so the caller has to activate the one it gets before asking again,
// or it would be handed the same cell twice.
CardCellView* PopupCard::TakeCard() {
    for (CardCellView* c : cardPool_)
        if (!c->gameObject().activeSelf()) return c;
    CardCellView* c = CardCellView::Create(cellParent->gameObject(), int(cardPool_.size()));
    cardPool_.push_back(c);
    return c;
}

SkillCellView* PopupCard::TakeSkill() {
    for (SkillCellView* c : skillPool_)
        if (!c->gameObject().activeSelf()) return c;
    SkillCellView* c =
        SkillCellView::Create(cellParent->gameObject(), int(skillPool_.size()), Services());
    // A cell can report an unlock at any later time, so the manager is looked up then and not
    // kept.
    c->onUnlocked = [](ItemID) {
        if (auto* m = PopupManager::Instance()) m->OpenPopup(PopupID::PopupUnlockSkill);
    };
    skillPool_.push_back(c);
    return c;
}

void PopupCard::SetTab(PopupCardTab tab) {
    // With the skill button hidden, a request for its tab falls back to the melee tab.
    if (tab == PopupCardTab::Skill && !btnSkill->gameObject().activeSelf())
        tab = PopupCardTab::Melee;
    tab_ = tab;
    btnHero->color = tab == PopupCardTab::Melee ? kActive : kInactive;
    btnMonster->color = tab == PopupCardTab::Range ? kActive : kInactive;
    btnSkill->color = tab == PopupCardTab::Skill ? kActive : kInactive;
    // Every cell back to its pool.
    for (CardCellView* c : cardPool_) c->gameObject().SetActive(false);
    for (SkillCellView* c : skillPool_) c->gameObject().SetActive(false);
    // The lists only point at pooled cells; clearing them destroys nothing.
    listCards.clear();
    listSkills.clear();
    if (tab == PopupCardTab::Skill) {
        for (const SkillInfo& row : dictSkillsInfo()) {
            // Skipped rows leave no gap, because the position below counts the cells listed so
            // far: the third shown is at 2 * 154 = 308.
            if (row.skill == ItemID::Skill_None) continue;
            SkillCellView* c = TakeSkill();
            auto* e = c->gameObject().GetComponent<UiElement>();
            e->pos = {0, float(listSkills.size()) * kSkillPitchY};
            e->anchor = e->pivot = {0.5f, 0};
            c->gameObject().SetActive(true);
            c->transform().SetLocalScale({1, 1, 1});
            listSkills.push_back(c);
            c->SetData(row.skill, row.heroIcon);
        }
        return;
    }
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    const auto& order =
        tab == PopupCardTab::Melee ? defs.meelesMergerOrder : defs.rangesMergerOrder;
    for (const CharacterData& d : order) {
        CardCellView* c = TakeCard();
        const int k = int(listCards.size());
        auto* e = c->gameObject().GetComponent<UiElement>();
        e->anchor = e->pivot = {0.5f, 0};
        // Four columns centred on the panel: card 5 is in column 1 of row 1, at x = (1 - 1.5) *
        // 126 = -63 and y = 200.
        e->pos = {(float(k % 4) - 1.5f) * kCardPitchX, float(k / 4) * kCardPitchY};
        e->size = {kCardW, kCardH};
        c->gameObject().SetActive(true);
        c->transform().SetLocalScale({1, 1, 1});
        listCards.push_back(c);
        c->SetData(d);
    }
}

void PopupCard::Close() {
    // Taken before the base call, which changes isClosing and may deactivate the object at once.
    const bool wasOpen = !isClosing && gameObject().activeSelf();
    Popup::Close();
    // Goes on only if this very call began the closing; a repeated call, or one refused by
    // skipClose, neither shows an advertisement nor uses up the free close.
    if (!wasOpen || !isClosing) return;
    // The first close finds no mark and stores it; later ones find it and ask for the
    // interstitial.
    if (GetCloseWithoutInter(levelShowPopupCard))
        Services().ads->ShowInterstitial("PopupCard");
    else
        SetCloseWithoutInter(levelShowPopupCard);
}

}  // namespace mf

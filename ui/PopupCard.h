#pragma once

// The card screen: the album of the player's melee and ranged units (greyed out until owned)
// and the card skills, unlocked by level and advertisements and upgraded for coins. The first
// close ever leaves out the interstitial advertisement; every later close tries one.

#include <string>
#include <vector>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class CardCellView;
class SkillCellView;
struct SkillInfo;
class UiButton;
class UiElement;

class PopupCard : public Popup {
public:
    enum class PopupCardTab { Melee = 0, Range = 1, Skill = 2 };
    static constexpr int levelShowPopupCard = 4;

    // The card-skill table (its rows live in the player catalogue's content).
    static const std::vector<SkillInfo>& dictSkillsInfo();

    UiButton* btnHero = nullptr;     // melee tab
    UiButton* btnMonster = nullptr;  // ranged tab
    UiButton* btnSkill = nullptr;
    UiElement* cellParent = nullptr;
    // The cells on screen now (the others wait hidden in their pools).
    std::vector<CardCellView*> listCards;
    std::vector<SkillCellView*> listSkills;

    void Build() override;
    void OnShow() override;
    void Close() override;

    PopupCardTab tab() const { return tab_; }
    void SetTab(PopupCardTab tab);

    static bool GetCloseWithoutInter(int level);
    static void SetCloseWithoutInter(int level);

private:
    CardCellView* TakeCard();
    SkillCellView* TakeSkill();
    std::vector<CardCellView*> cardPool_;
    std::vector<SkillCellView*> skillPool_;
    PopupCardTab tab_ = PopupCardTab::Skill;
};

}  // namespace mf

/*
 * Lays out the evolution stat block and fills it from a hero record. Build must run first, since
 * SetData writes through the widget pointers without testing them. The evolved figures come from a
 * hero clone with a raised star and level cap, and the gains from comparing it with a second clone
 * of the hero as it stands, so the record itself is never altered.
 */
#include "ui/EvolveUI.h"

#include <algorithm>
#include <string>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/UserHero.h"
#include "ui/HeroView.h"
#include "ui/UiFactory.h"

namespace mf {

// y is the top of the block, which is 140 tall: the caption at y, the bar at y + 36 and the two
// stat tiles from y + 70.
void EvolveUI::Build(GameObject& parent, float width, float y) {
    txtCap =
        UiFactory::Text(parent, "txtCap", "", {0.5f, 0}, {0, y}, {width, 30}, 24, UiPalette::Gold);
    txtCap->pivot = {0.5f, 0};
    capBar = UiFactory::Image(parent, "capBar", {0.5f, 0}, {0, y + 36}, {width, 20},
                              HexColor(0x11183A), 10);
    capBar->pivot = {0.5f, 0};
    // Created before capFill so that it lies behind it; the part that sticks out past the current
    // cap's fill is what shows as added. Both start with no width and are sized in SetData.
    addedFill = UiFactory::Image(capBar->gameObject(), "addedFill", {0, 0.5f}, {0, 0}, {0, 20},
                                 HexColor(0x7CFC8A), 10);
    addedFill->pivot = {0, 0.5f};
    capFill = UiFactory::Image(capBar->gameObject(), "capFill", {0, 0.5f}, {0, 0}, {0, 20},
                               UiPalette::Green, 10);
    capFill->pivot = {0, 0.5f};
    // Leaves a gap of 12 between the tiles: a width of 412 gives tiles of 200 centred at -106 and
    // 106, with inner edges at -6 and 6.
    const float half = (width - 12) / 2;
    // The last two parameters are references to pointers, so each call stores its new texts
    // straight into the members.
    auto stat = [&](const char* name, const char* label, float x, UiText*& value, UiText*& plus) {
        UiImage* bg = UiFactory::Image(parent, name, {0.5f, 0}, {x, y + 70}, {half, 70},
                                       HexColor(0x24305A), 14);
        bg->pivot = {0.5f, 0};
        GameObject& g = bg->gameObject();
        UiFactory::Text(g, std::string(name) + "Label", label, {0.5f, 0}, {0, 4}, {half - 16, 20},
                        16, HexColor(0xC9D6F2))
            ->pivot = {0.5f, 0};
        value = UiFactory::Text(g, std::string(name) + "Value", "", {0, 0}, {10, 28},
                                {half * 0.55f, 32}, 26);
        value->pivot = {0, 0};
        value->align = TextAlign::Left;
        plus = UiFactory::Text(g, std::string(name) + "Plus", "", {1, 0}, {-10, 30},
                               {half * 0.42f, 30}, 20, HexColor(0x7CFC8A));
        plus->pivot = {1, 0};
        plus->align = TextAlign::Right;
    };
    stat("evolveDmg", "DAMAGE", -(half / 2 + 6), txtDmg, txtDmgPlus);
    stat("evolveHp", "HIT POINTS", half / 2 + 6, txtHp, txtHpPlus);
}

void EvolveUI::SetData(const UserHero& record, bool afterEvovle) {
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    const int star = record.Star() + (afterEvovle ? 1 : 0);
    const int cap = record.curMaxLevel + (afterEvovle ? UserHero::MaxLevelUpgrade : 0);
    // The level is the same before and after; only the star and the cap are raised for the evolved
    // hero.
    auto copy = defs.GetHeroClone(record.id, star, record.level, cap);
    // The conversion to float comes before the division, which would otherwise drop the fraction
    // if both are integers.
    capPart = std::clamp(float(record.curMaxLevel) / float(UserHero::AllMaxLevel), 0.0f, 1.0f);
    addedPart = std::min(1.0f, capPart + 0.5f);
    capFill->size.x = capBar->size.x * capPart;
    addedFill->size.x = capBar->size.x * addedPart;
    txtCap->text = "MAX LEVEL: " + std::to_string(record.curMaxLevel + UserHero::MaxLevelUpgrade);
    // Without a clone the bars and the cap text are already updated, while the stat texts keep
    // what they showed before.
    if (!copy) return;
    txtDmg->text = NumberUtils::ToKMB(copy->GetTotalDmgLevel());
    txtHp->text = NumberUtils::ToKMB(copy->maxHp);
    // Cleared first so that gains from an earlier preview do not remain when this call shows none.
    txtDmgPlus->text.clear();
    txtHpPlus->text.clear();
    if (afterEvovle)
        if (auto now =
                defs.GetHeroClone(record.id, record.Star(), record.level, record.curMaxLevel)) {
            txtDmgPlus->text =
                HeroView::PlusText(copy->GetTotalDmgLevel() - now->GetTotalDmgLevel());
            txtHpPlus->text = HeroView::PlusText(copy->maxHp - now->maxHp);
        }
}

}  // namespace mf

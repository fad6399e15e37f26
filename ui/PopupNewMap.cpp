/*
 * Shows a won map as a small drawn landscape with a chip for each bonus it brings. Build makes
 * both chips, and SetData then chooses the map, writes the percentages, hides a chip whose bonus
 * is zero and places what remains. The picture is drawn from mapID at each frame's painting, so
 * assigning the id is all it takes to change it.
 */
#include "ui/PopupNewMap.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/BattleArt.h"
#include "ui/UiFactory.h"

namespace mf {

void PopupNewMap::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(460, 500, "NEW MAP");
    GameObject& p = panel->gameObject();
    mapIcon = UiFactory::Image(p, "mapIcon", {0.5f, 0}, {0, 100}, {300, 170}, Color(0, 0, 0, 0));
    mapIcon->painter = [this](DrawList& l, const UiRect& rect) {
        const BattleArt::MapLook& look = BattleArt::Instance().LookOf(mapID);
        // Far ground fills the upper half and near ground the lower, and the river is drawn last
        // to cover the seam: in a height of 170 it runs from 79 to 91.
        l.RoundRect(rect.x, rect.y, rect.w, rect.h / 2, 12, look.far);
        l.RoundRect(rect.x, rect.y + rect.h / 2, rect.w, rect.h / 2, 12, look.near);
        l.Rect(rect.x, rect.y + rect.h / 2 - 6, rect.w, 12, look.river);
    };
    // Makes one chip and hands its value text back through `txt`. `icon` and `text` are widget
    // names; the first letter of `icon` picks the label, 'h' for HP and anything else for ATK.
    auto bonus = [&](const char* icon, const char* text, float y, Color c, UiText*& txt) {
        UiImage* i =
            UiFactory::Image(p, icon, {0.5f, 0}, {-70, y}, {150, 44}, Color(0, 0, 0, 0.35f), 12);
        UiFactory::Text(i->gameObject(), "label", icon[0] == 'h' ? "HP" : "ATK", {0, 0.5f}, {10, 0},
                        {60, 40}, 24, c)
            ->align = TextAlign::Left;
        txt = UiFactory::Text(i->gameObject(), text, "", {1, 0.5f}, {-10, 0}, {80, 40}, 26,
                              UiPalette::White);
        txt->align = TextAlign::Right;
        return i;
    };
    hpIcon = bonus("hpIcon", "hpTxt", 290, HexColor(0x7BD389), hpTxt);
    atkIcon = bonus("atkIcon", "atkTxt", 290, HexColor(0xFF7B7B), atkTxt);
    atkIcon->pos.x = 90;
    btnClose =
        UiFactory::Button(p, "btnOk", "OK", {0.5f, 1}, {0, -36}, {200, 70}, UiPalette::Green, 32);
}

std::string PopupNewMap::PercentText(float value) {
    // %g keeps six significant digits, which hides float noise: 12.3f prints as 12.3. The
    // separator follows the C locale, hence the swap of commas below.
    char buf[32];
    // The shortest decimal form: 5 -> "5", 12.5 -> "12.5" (never the device's separator).
    std::snprintf(buf, sizeof buf, "%g", double(value));
    std::string s(buf);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s + "%";
}

// Both bonuses are already in percent, so 5 means 5% and nothing is scaled here.
void PopupNewMap::SetData(ItemID map, float hpInc, float dmgInc) {
    mapID = map;
    if (atkIcon) atkIcon->gameObject().SetActive(dmgInc != 0);
    if (hpIcon) hpIcon->gameObject().SetActive(hpInc != 0);
    if (atkTxt) atkTxt->text = PercentText(dmgInc);
    if (hpTxt) hpTxt->text = PercentText(hpInc);
    // Only one bonus: it stands in the middle.
    if (hpIcon && atkIcon) {
        const bool both = hpInc != 0 && dmgInc != 0;
        hpIcon->pos.x = both ? -90 : 0;
        atkIcon->pos.x = both ? 90 : 0;
    }
}

}  // namespace mf

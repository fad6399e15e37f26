/*
 * Shows one skill as a box with a drawn icon, a caption, a name and a lock text. Build must come
 * first, because SetData writes straight into the widgets it creates. The icon is not an image:
 * its painter reads the unlocked flag at each draw, so SetData only has to store the flag to
 * recolour it.
 */
#include "ui/UI_SkillInfo.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr Color kLockColour = HexColor(0x5A5F73);
}

void UI_SkillInfo::Build(GameObject& parent, float width, float y) {
    root = UiFactory::Image(parent, "skillInfo", {0.5f, 0}, {0, y}, {width, 64}, HexColor(0x1B2547),
                            16);
    root->pivot = {0.5f, 0};
    GameObject& g = root->gameObject();
    icon = UiFactory::Image(g, "skillIcon", {0, 0.5f}, {10, 0}, {50, 50}, Color(0, 0, 0, 0));
    icon->pivot = {0, 0.5f};
    icon->painter = [this](DrawList& l, const UiRect& r) {
        // A burst: the skill's mark, white when unlocked.
        const Color c = unlocked ? UiPalette::White : kLockColour;
        const Vec2f m{r.x + r.w / 2, r.y + r.h / 2};
        l.Circle(m, r.w * 0.48f, unlocked ? HexColor(0x8338EC) : HexColor(0x2E3350));
        // Eight rays, one every 45 degrees (0.7853982 is a quarter of pi). Ray k = 2 points along
        // +y, ending 0.36 of the width from the centre, inside the 0.48 disc.
        for (int k = 0; k < 8; ++k) {
            const float a = 0.7853982f * float(k);
            const Vec2f tip{m.x + std::cos(a) * r.w * 0.36f, m.y + std::sin(a) * r.w * 0.36f};
            l.Line(m, tip, r.w * 0.07f, c);
        }
        // Drawn last so that it covers the inner ends of the rays.
        l.Circle(m, r.w * 0.14f, c);
    };
    // The texts start at x 72, past the icon that ends at 60, and their width of width - 84 leaves
    // 12 units free on the right.
    txtID =
        UiFactory::Text(g, "txtID", "", {0, 0}, {72, 8}, {width - 84, 20}, 16, HexColor(0xC9D6F2));
    txtID->pivot = {0, 0};
    txtID->align = TextAlign::Left;
    txtName = UiFactory::Text(g, "txtSkillName", "", {0, 0}, {72, 28}, {width - 84, 28}, 24);
    txtName->pivot = {0, 0};
    txtName->align = TextAlign::Left;
    lockObj =
        UiFactory::Text(g, "skillLock", "LOCKED", {1, 0.5f}, {-10, 0}, {90, 28}, 16, kLockColour);
    lockObj->pivot = {1, 0.5f};
    lockObj->gameObject().SetActive(false);
}

void UI_SkillInfo::SetData(const std::string& spriteName, const std::string& caption,
                           const std::string& name, bool isUnlocked) {
    sprite = spriteName;
    unlocked = isUnlocked;
    txtID->text = caption;
    txtName->text = name;
    lockObj->gameObject().SetActive(!isUnlocked);
}

}  // namespace mf

/*
 * Lays out a hero's picture, name, stars, stats and level bar, and fills them from a HeroView.
 * Build makes the widgets and keeps pointers to them; Show and SetBackdrops write through those
 * pointers, so Build has to run first. The sparks and the stars are drawn by painters that read
 * glow and stars from the block at draw time. Those painters capture this, so the block must stay
 * at the same address for as long as its widgets can be drawn.
 */
#include "ui/HeroBlock.h"

#include <algorithm>
#include <string>

#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/HeroPicture.h"
#include "ui/HeroView.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr Color kBackdropOn = HexColor(0x4E6BC4);
constexpr Color kBackdropOff = HexColor(0x24305A);
// The sparks repeat this value as a literal, so a change here does not recolour them.
constexpr Color kPlus = HexColor(0x7CFC8A);
}  // namespace

// The picture takes 40% of the width and the text column the rest after a gap of 14: a width of
// 600 gives picW 240, x 254 and w 346. The vertical positions are fixed and fit within kHeight.
void HeroBlock::Build(GameObject& parent, float width, Vec2 pos) {
    root = UiFactory::Group(parent, "heroBlock", {0.5f, 0}, pos, {width, kHeight});
    root->pivot = {0.5f, 0};
    GameObject& b = root->gameObject();
    // The picture on the left, on a plate.
    const float picW = std::floor(width * 0.40f);
    UiImage* plate =
        UiFactory::Image(b, "heroPlate", {0, 0}, {0, 0}, {picW, kHeight}, HexColor(0x1B2547), 18);
    plate->pivot = {0, 0};
    plate->painter = [this](DrawList& l, const UiRect& r) {
        // 0.8 is the starting value set by PlayUpgrade, and the two must match: t then runs from 0
        // to 1 while the opacity falls from 1 to 0. At glow 0.4 both are one half.
        if (glow <= 0) return;
        // Sparks rising from the hero's feet, fading with the burst.
        const float t = 1 - glow / 0.8f;
        for (int k = 0; k < 14; ++k) {
            // 37 and 14 share no factor, so k * 37 % 14 gives each of the 14 sparks its own column
            // in a scattered order (0, 9, 4, 13...), from 12% to 88% of the width.
            const float x = r.x + r.w * (0.12f + 0.76f * float((k * 37) % 14) / 13.0f);
            const float y = r.y + r.h * (0.92f - t * (0.5f + 0.04f * float(k % 5)));
            l.Circle({x, y}, 4 + float(k % 3), WithAlpha(HexColor(0x7CFC8A), glow / 0.8f));
        }
    };
    heroObj = UiFactory::Group(plate->gameObject(), "heroObj", {0.5f, 0.5f}, {0, 0},
                               {picW - 10, kHeight - 10});
    GameObject* pg = b.scene().CreateGameObject("heroPicture", &heroObj->gameObject().transform());
    picture = pg->AddComponent<HeroPicture>();
    picture->stretch = true;

    // Name, rank, stats and level on the right.
    const float x = picW + 14, w = width - x;
    auto left = [&](UiText* t) {
        t->align = TextAlign::Left;
        t->pivot = {0, 0};
        return t;
    };
    txtName = left(UiFactory::Text(b, "txtName", "", {0, 0}, {x, 0}, {w, 40}, 30, UiPalette::Gold));
    txtName->outline = true;
    txtName->fitWidth = true;
    // The image itself is fully transparent and serves only as a place for the painter.
    starRank = UiFactory::Image(b, "starRank", {0, 0}, {x, 42}, {std::min(w, 150.0f), 26},
                                Color(0, 0, 0, 0));
    starRank->pivot = {0, 0};
    starRank->painter = [this](DrawList& l, const UiRect& r) {
        // One square per star, capped at the widget's width: at height 26, three stars take 78.
        // Counting at least one keeps the box from having zero width.
        UiRect left{r.x, r.y, std::min(r.w, r.h * float(std::max(stars, 1))), r.h};
        HeroView::DrawStars(l, left, stars, UiPalette::Gold);
    };
    // Makes one stat plate and stores its widgets in the members passed by reference. The texts
    // are children of the plate, so they move with it.
    auto stat = [&](const char* bg, const char* label, float y, UiImage*& back, UiText*& value,
                    UiText*& plus, Color labelColor) {
        back = UiFactory::Image(b, bg, {0, 0}, {x, y}, {w, 58}, kBackdropOff, 14);
        back->pivot = {0, 0};
        GameObject& g = back->gameObject();
        UiText* cap = UiFactory::Text(g, std::string(bg) + "Label", label, {0, 0}, {12, 4},
                                      {w - 24, 20}, 16, labelColor);
        left(cap);
        value = left(UiFactory::Text(g, std::string(bg) + "Value", "", {0, 0}, {12, 24},
                                     {w * 0.55f, 30}, 26));
        plus = UiFactory::Text(g, std::string(bg) + "Plus", "", {1, 0}, {-12, 24},
                               {w * 0.42f - 12, 30}, 22, kPlus);
        plus->pivot = {1, 0};
        plus->align = TextAlign::Right;
    };
    stat("dmgBG", "DAMAGE", 76, dmgBG, txtDmg, txtDmgPlus, HexColor(0xFFB38A));
    stat("hpBG", "HIT POINTS", 142, hpBG, txtHp, txtHpPlus, HexColor(0x9BE7A0));
    txtLevel = left(UiFactory::Text(b, "txtLevel", "", {0, 0}, {x, 210}, {w, 26}, 20));
    levelBar = UiFactory::Image(b, "levelBar", {0, 0}, {x, 238}, {w, 18}, HexColor(0x11183A), 9);
    levelBar->pivot = {0, 0};
    levelFill = UiFactory::Image(levelBar->gameObject(), "levelFill", {0, 0.5f}, {0, 0}, {0, 18},
                                 UiPalette::Green, 9);
    // The pivot on the left edge makes the bar grow to the right when Show sets its width.
    levelFill->pivot = {0, 0.5f};
}

void HeroBlock::Show(const HeroView& v) {
    txtName->text = v.name;
    // The view counts stars from zero, so star 0 shows one star.
    stars = v.star + 1;
    txtDmg->text = NumberUtils::ToKMB(v.dmg);
    txtDmgPlus->text = HeroView::PlusText(v.dmgPlus);
    txtHp->text = NumberUtils::ToKMB(v.hp);
    txtHpPlus->text = HeroView::PlusText(v.hpPlus);
    txtLevel->text = "LEVEL " + std::to_string(v.level) + "/" + std::to_string(v.cap);
    // Level 15 of 20 gives 0.75. A level above the cap fills the bar, and a cap of zero leaves it
    // empty without dividing.
    levelFillPart = v.cap > 0 ? std::clamp(float(v.level) / float(v.cap), 0.0f, 1.0f) : 0;
    levelFill->size.x = levelBar->size.x * levelFillPart;
    picture->Show(v.id, v.skinIdx);
}

// Show leaves the backdrops alone, so the caller sets them separately.
void HeroBlock::SetBackdrops(bool lit) {
    backdropsLit = lit;
    dmgBG->color = hpBG->color = lit ? kBackdropOn : kBackdropOff;
}

}  // namespace mf

/*
 * Draws item icons and a few pictures from plain shapes, without image files or any state of its
 * own. ItemIcon is the entry for an item id: it fits a circle into the rectangle and hands over to
 * the coin, the ads mark or the unit emblem. The emblem takes its colour from TierColor and its
 * symbol and number from Tier. Sizes are fractions of the radius or side, so the pictures scale
 * freely, and y grows downwards. Later shapes cover earlier ones, so the order of the calls
 * matters.
 */
#include "ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ItemType.h"
#include "engine/render/Color.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Gives 1 to 10 for the player's melee and ranged units and 0 for other ids. It counts from the
// first id of each block, so the ten ids of a block must stay consecutive and in tier order: the
// first id + 9 is tier 10.
int UiArt::Tier(ItemID id) {
    int v = int(id);
    int gan = int(ItemID::Danh_Gan_1), xa = int(ItemID::Danh_Xa_1);
    if (v >= gan && v < gan + 10) return v - gan + 1;
    if (v >= xa && v < xa + 10) return v - xa + 1;
    return 0;
}

// Extends Tier to the two monster blocks, which follow the same rule of ten consecutive ids.
int UiArt::AnyTier(ItemID id) {
    if (int t = Tier(id); t > 0) return t;
    int v = int(id), gan = int(ItemID::MonsterDanhGan1), xa = int(ItemID::MonsterDanhXa1);
    if (v >= gan && v < gan + 10) return v - gan + 1;
    if (v >= xa && v < xa + 10) return v - xa + 1;
    return 0;
}

Color UiArt::TierColor(ItemID id) {
    // The body colours of the units' skeletons, light to deep, so a badge or an icon matches the
    // unit it stands for.
    static const std::uint32_t melee[10] = {0xE8C07A, 0xE89B4C, 0xE0703A, 0xD94B3B, 0xC7304F,
                                            0xA8226A, 0x861F86, 0x5F2A9E, 0x3A35A8, 0x1F2F7A};
    static const std::uint32_t range[10] = {0x9FE3D6, 0x5FD0C4, 0x2FB5C0, 0x2A93C9, 0x3A72D4,
                                            0x4F55D6, 0x6A42C9, 0x3FA34D, 0x2E7D32, 0x1B5E20};
    static const std::uint32_t monsterMelee[10] = {0xB5C99A, 0x97B476, 0x7A9E57, 0x5E873F,
                                                   0x4A6F2E, 0x6B5A2E, 0x7D4A26, 0x8C3B1F,
                                                   0x6E2A17, 0x4A1C10};
    static const std::uint32_t monsterRange[10] = {0xD3B8E8, 0xBD97DB, 0xA678CC, 0x8F5CBB,
                                                   0x7845A6, 0x62338F, 0x4E2677, 0x3C1C60,
                                                   0x2C144A, 0x1E0E35};
    // Tiers run from 1 to 10 and the tables from 0 to 9, hence t - 1. The player's units must be
    // handled first, because AnyTier accepts them too and would send them to the monster tables.
    if (int t = Tier(id); t > 0)
        return HexColor(ItemType::IsRange(id) ? range[t - 1] : melee[t - 1]);
    if (int t = AnyTier(id); t > 0) {
        // Only monster ids get this far, so one comparison tells the two blocks apart; it relies
        // on the melee block lying below the ranged one in the enum.
        bool ranged = int(id) >= int(ItemID::MonsterDanhXa1);
        return HexColor(ranged ? monsterRange[t - 1] : monsterMelee[t - 1]);
    }
    if (ItemType::IsBoss(id)) return HexColor(0x3C1642);
    return HexColor(0x7B2CBF);
}

void UiArt::Coin(DrawList& l, Vec2f c, float r) {
    l.Circle(c, r, HexColor(0xB8860B));
    // The smaller disc leaves a darker rim of 0.14 r; the highlight sits up and to the left, and
    // the sign goes on top of both.
    l.Circle(c, r * 0.86f, HexColor(0xFFD23F));
    l.Circle({c.x - r * 0.15f, c.y - r * 0.15f}, r * 0.5f, HexColor(0xFFE680));
    l.Text(c, r * 1.1f, "$", HexColor(0xB8860B), TextAlign::Center, true);
}

void UiArt::AdsMark(DrawList& l, Vec2f c, float r) {
    l.RoundRect(c.x - r, c.y - r * 0.75f, 2 * r, 1.5f * r, r * 0.3f, HexColor(0x8338EC));
    Vec2f tri[3] = {{c.x - r * 0.3f, c.y - r * 0.45f},
                    {c.x + r * 0.5f, c.y},
                    {c.x - r * 0.3f, c.y + r * 0.45f}};
    l.Polygon(tri, Color(1, 1, 1, 1));
}

void UiArt::UnitEmblem(DrawList& l, ItemID id, Vec2f c, float r) {
    Color col = TierColor(id);
    // Tier and not AnyTier: monsters have tier 0 here, so they get the horned face and no number,
    // although their colour still follows their own tier.
    int tier = Tier(id);
    l.Circle(c, r, Scaled(col, 0.5f));
    l.Circle(c, r * 0.88f, col);
    bool ranged = ItemType::IsRange(id);
    Color ink = HexColor(0x1D1D1D);
    if (tier > 0 && !ranged) {  // sword
        // The blade points up, from 0.25 r below the centre to 0.55 r above it; the guard and the
        // grip continue downwards from its lower end.
        Vec2f blade[4] = {{c.x - r * 0.1f, c.y + r * 0.25f},
                          {c.x + r * 0.1f, c.y + r * 0.25f},
                          {c.x + r * 0.1f, c.y - r * 0.55f},
                          {c.x - r * 0.1f, c.y - r * 0.55f}};
        l.Polygon(blade, HexColor(0xE9ECEF));
        l.Rect(c.x - r * 0.32f, c.y + r * 0.25f, r * 0.64f, r * 0.1f, ink);
        l.Rect(c.x - r * 0.07f, c.y + r * 0.35f, r * 0.14f, r * 0.25f, HexColor(0x6F4518));
    } else if (tier > 0) {  // bow
        std::vector<Vec2f> arc;
        // Thirteen points make a half ellipse that bulges to the right: k = 0 is the top end, k =
        // 6 the rightmost point at 0.4 r, k = 12 the bottom end. The first and last points then
        // serve as the ends of the string.
        for (int k = 0; k <= 12; ++k) {
            float t = -kPi / 2 + kPi * float(k) / 12;
            arc.push_back({c.x - r * 0.1f + std::cos(t) * r * 0.5f, c.y + std::sin(t) * r * 0.55f});
        }
        l.Polyline(arc, r * 0.1f, HexColor(0x6F4518));
        l.Line(arc.front(), arc.back(), r * 0.04f, HexColor(0xF8F9FA));
        l.Line({c.x - r * 0.35f, c.y}, {c.x + r * 0.5f, c.y}, r * 0.06f, ink);
    } else if (ItemType::IsBoss(id)) {  // crown
        // The outline runs from the bottom left over three peaks, the middle one highest, to the
        // bottom right.
        Vec2f crown[7] = {{c.x - r * 0.5f, c.y + r * 0.3f}, {c.x - r * 0.5f, c.y - r * 0.3f},
                          {c.x - r * 0.25f, c.y},           {c.x, c.y - r * 0.45f},
                          {c.x + r * 0.25f, c.y},           {c.x + r * 0.5f, c.y - r * 0.3f},
                          {c.x + r * 0.5f, c.y + r * 0.3f}};
        l.Polygon(crown, HexColor(0xFFD23F));
    } else {  // horns of a monster
        l.Circle(c, r * 0.4f, HexColor(0x240046));
        l.Circle({c.x - r * 0.15f, c.y - r * 0.05f}, r * 0.09f, HexColor(0xFF006E));
        l.Circle({c.x + r * 0.15f, c.y - r * 0.05f}, r * 0.09f, HexColor(0xFF006E));
    }
    if (tier > 0) {
        // The badge reaches 0.62 r + 0.36 r = 0.98 r to the right and upwards, so it overlaps the
        // disc's edge but stays within the square around it.
        Vec2f b{c.x + r * 0.62f, c.y - r * 0.62f};
        l.Circle(b, r * 0.36f, ink);
        l.Text(b, r * 0.5f, std::to_string(tier), Color(1, 1, 1, 1), TextAlign::Center, true);
    }
}

void UiArt::ItemIcon(DrawList& l, ItemID id, const UiRect& r) {
    Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
    // Uses the shorter side so the circle fits either way: a 60 by 40 rectangle gives a radius of
    // 18.
    float rad = std::min(r.w, r.h) * 0.45f;
    if (id == ItemID::Gold) return Coin(l, c, rad);
    if (id == ItemID::Ads) return AdsMark(l, c, rad);
    // Has to come before the emblem, which would draw its fallback face for an id that is neither
    // a unit nor a boss.
    if (id == ItemID::None) return;
    UnitEmblem(l, id, c, rad);
}

void UiArt::Gift(DrawList& l, const UiRect& r) {
    const float s = std::min(r.w, r.h);
    // Centres a square of side s in the rectangle: at 120 by 80, s is 80 and x moves in by 20.
    const float x = r.x + (r.w - s) / 2, y = r.y + (r.h - s) / 2;
    const Color box = HexColor(0xD62839), lid = HexColor(0xE63946), ribbon = HexColor(0xFFD166);
    // Bow on top, then the lid and the box, a ribbon down the middle.
    l.Ellipse({x + s * 0.36f, y + s * 0.2f}, s * 0.15f, s * 0.1f, ribbon);
    l.Ellipse({x + s * 0.64f, y + s * 0.2f}, s * 0.15f, s * 0.1f, ribbon);
    l.RoundRect(x + s * 0.14f, y + s * 0.44f, s * 0.72f, s * 0.5f, s * 0.05f, box);
    l.RoundRect(x + s * 0.08f, y + s * 0.28f, s * 0.84f, s * 0.2f, s * 0.05f, lid);
    // Starts at the lid's top and ends at 0.94 s, the bottom of the box; it is drawn after both so
    // that it crosses them.
    l.Rect(x + s * 0.44f, y + s * 0.28f, s * 0.12f, s * 0.66f, ribbon);
    l.Circle({x + s * 0.5f, y + s * 0.24f}, s * 0.07f, HexColor(0xF4A261));
}

void UiArt::Plane(DrawList& l, const UiRect& r) {
    // The drawing spans 0.08..0.96 of s across and 0.2..0.8 down: that box fills r, centred.
    const float s = std::min(r.w / 0.88f, r.h / 0.6f);
    // Subtracting 0.08 s moves the drawing's left edge onto the box: for 88 by 60, s is 100, x
    // starts 8 units left of the rectangle and the tail lands exactly on its edge.
    const float x = r.x + (r.w - 0.88f * s) / 2 - 0.08f * s;
    const float y = r.y + (r.h - 0.6f * s) / 2 - 0.2f * s;
    const Color body = HexColor(0xF1FAEE), wing = HexColor(0x457B9D), trim = HexColor(0xE63946);
    l.Ellipse({x + s * 0.5f, y + s * 0.5f}, s * 0.42f, s * 0.12f, body);
    l.RoundRect(x + s * 0.36f, y + s * 0.2f, s * 0.16f, s * 0.6f, s * 0.05f, wing);
    l.RoundRect(x + s * 0.08f, y + s * 0.36f, s * 0.08f, s * 0.28f, s * 0.03f, wing);
    l.Circle({x + s * 0.9f, y + s * 0.5f}, s * 0.05f, trim);
    l.Rect(x + s * 0.92f, y + s * 0.3f, s * 0.04f, s * 0.4f, HexColor(0x333333));
}

}  // namespace mf

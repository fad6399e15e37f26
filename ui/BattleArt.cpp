/*
 * Draws the battle in world space into a DrawList and reads the colour files Maps.json and
 * Sides.json that style it. Draw is the entry for a frame: it advances time_, which drives the
 * waves and pulses, then paints ground, board, health bars, units, projectiles, effects, damage
 * numbers and death puffs in that order. The two looks are loaded on first use through the LookOf
 * overloads, and the same readers serve the Validate methods with a null destination. Between
 * frames tracks_ remembers what was last shown for a character, and puffs_ holds the death clouds
 * still fading.
 */
#include "ui/BattleArt.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "board/GameManager.h"
#include "board/Slot.h"
#include "characters/AnimData.h"
#include "characters/BattleProjectile.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterAnim.h"
#include "characters/CharacterData.h"
#include "characters/CharacterHpBar.h"
#include "characters/DmgItem.h"
#include "characters/FxItem.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"
#include "core/ItemType.h"
#include "engine/AssetLoader.h"
#include "engine/Time.h"
#include "engine/render/Color.h"
#include "engine/render/LabelStacker.h"
#include "engine/render/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "ui/CardSkillArt.h"
#include "ui/EffectArt.h"
#include "ui/UiArt.h"

namespace mf {

namespace {
// The first argument of SetLayer. The second orders things inside a layer, for instance a unit's
// sortingOrder, so its bar and badge share one slot in kLayerTop.
constexpr int kLayerBack = -100, kLayerSlot = 10, kLayerChar = 20, kLayerFx = 30, kLayerTop = 40;
constexpr float kPi = 3.14159265358979f;
// The last resort of LookOf(ItemID), when neither the wanted map nor mapBG_1 was loaded. It sets
// no decor, so DrawBackground leaves the board's edges bare.
BattleArt::MapLook DefaultLook() {
    BattleArt::MapLook m;
    m.near = HexColor(0x4C7A33);
    m.far = HexColor(0x6E5B38);
    m.river = HexColor(0x4EA8DE);
    m.riverLight = HexColor(0x90E0EF);
    m.playerRows[0] = HexColor(0x5A8F3C), m.playerRows[1] = HexColor(0x63993F);
    m.enemyRows[0] = HexColor(0x7B6A43), m.enemyRows[1] = HexColor(0x8C7A4E);
    return m;
}

// A missing key, a value that is not a string and an unparsable colour all fail alike. out is
// written only on success, and at names the place in the file for the message.
bool ReadColor(const nlohmann::json& j, const char* key, Color& out, const std::string& at,
               std::string* error) {
    auto c = j.contains(key) && j[key].is_string() ? ParseColor(j[key].get<std::string>())
                                                   : std::nullopt;
    if (!c) {
        if (error) *error = at + "." + key + ": expected a colour \"#RRGGBB\"";
        return false;
    }
    out = *c;
    return true;
}

// With into null the file is only checked. Reading stops at the first bad entry, but entries
// before it are already in into, so a caller that wants all or nothing must clear it on failure,
// as LoadMaps does. A repeated id replaces the earlier look.
bool ReadMaps(const std::string& dir, std::map<ItemID, BattleArt::MapLook>* into,
              std::string* error) {
    std::string file = dir + "/Art/Maps.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot open";
        return false;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test turns into an error message.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("maps") || !j["maps"].is_array()) {
        if (error) *error = file + ": expected an object with a list \"maps\"";
        return false;
    }
    for (size_t k = 0; k < j["maps"].size(); ++k) {
        const auto& m = j["maps"][k];
        std::string at = file + ": maps[" + std::to_string(k) + "]";
        auto id = m.is_object() && m.contains("id") && m["id"].is_string()
                      ? ItemIDFromString(m["id"].get<std::string>())
                      : std::nullopt;
        if (!id) {
            if (error) *error = at + ".id: expected a map ItemID such as \"mapBG_1\"";
            return false;
        }
        BattleArt::MapLook look;
        if (!ReadColor(m, "near", look.near, at, error) ||
            !ReadColor(m, "far", look.far, at, error) ||
            !ReadColor(m, "river", look.river, at, error) ||
            !ReadColor(m, "riverLight", look.riverLight, at, error))
            return false;
        // std::pair decays the two colour arrays to pointers, so rows points into look itself and
        // the assignment below fills the look directly.
        for (auto [key, rows] :
             {std::pair{"playerRows", look.playerRows}, {"enemyRows", look.enemyRows}}) {
            const auto* list = m.contains(key) ? &m[key] : nullptr;
            if (!list || !list->is_array() || list->size() != 2) {
                if (error) *error = at + "." + key + ": expected two colours";
                return false;
            }
            for (size_t r = 0; r < 2; ++r) {
                auto c = (*list)[r].is_string() ? ParseColor((*list)[r].get<std::string>())
                                                : std::nullopt;
                if (!c) {
                    if (error)
                        *error = at + "." + key + "[" + std::to_string(r) + "]: expected a colour";
                    return false;
                }
                rows[r] = *c;
            }
        }
        // Decor is optional: without the key the pointer stays null. If the key is present,
        // though, a faulty drawing fails the whole file.
        if (m.contains("decor")) {
            std::string err;
            auto art = VectorArt::FromJson(m["decor"], at + ".decor", &err);
            if (!art) {
                if (error) *error = err;
                return false;
            }
            look.decor = std::make_shared<VectorArt>(std::move(*art));
        }
        if (into) (*into)[*id] = std::move(look);
    }
    return true;
}

// The side looks of assets/Art/Sides.json; into[0] the enemy's, into[1] the player's.
bool ReadSideFile(const std::string& dir, BattleArt::SideLook* into, std::string* error) {
    std::string file = dir + "/Art/Sides.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot open";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sides") || !j["sides"].is_object()) {
        if (error) *error = file + ": expected an object with an object \"sides\"";
        return false;
    }
    // One two-way option of a side: the word that leaves its flag false and the word that sets it
    // true.
    struct Choice {
        const char* key;
        const char* plain;
        const char* marked;
    };
    const Choice choices[] = {{"ringShape", "smooth", "teeth"},
                              {"badge", "disc", "diamond"},
                              {"barPattern", "shine", "notches"}};
    // Index 0 is the enemy and 1 the player, the same order LookOf(CharacterSide) uses. A side is
    // stored only once it has fully passed, so a fault in Player still leaves Enemy's new look in
    // into.
    for (int k = 0; k < 2; ++k) {
        const char* name = k == 0 ? "Enemy" : "Player";
        std::string at = file + ": sides." + name;
        const auto& sides = j["sides"];
        if (!sides.contains(name) || !sides[name].is_object()) {
            if (error) *error = at + ": expected an object";
            return false;
        }
        const auto& m = sides[name];
        BattleArt::SideLook look;
        if (!ReadColor(m, "ring", look.ring, at, error) ||
            !ReadColor(m, "bar", look.bar, at, error))
            return false;
        // Must stay in the order of choices: ringShape sets teeth, badge sets diamond and
        // barPattern sets notches.
        bool* flags[3] = {&look.teeth, &look.diamond, &look.notches};
        for (int c = 0; c < 3; ++c) {
            const Choice& ch = choices[c];
            std::string v = m.contains(ch.key) && m[ch.key].is_string()
                                ? m[ch.key].get<std::string>()
                                : std::string();
            // An option that is absent or not a string ends up here too and is rejected, so all
            // three must be spelled out for both sides.
            if (v != ch.plain && v != ch.marked) {
                if (error)
                    *error = at + "." + ch.key + ": expected \"" + ch.plain + "\" or \"" +
                             ch.marked + "\"";
                return false;
            }
            *flags[c] = v == ch.marked;
        }
        if (into) into[k] = look;
    }
    return true;
}
}  // namespace

// The static is built on the first call, and all callers share its tracks, puffs and loaded looks.
BattleArt& BattleArt::Instance() {
    static BattleArt art;
    return art;
}

// Passes no destination, so the maps already in use are left untouched.
bool BattleArt::ValidateMaps(const std::string& dir, std::string* error) {
    return ReadMaps(dir, nullptr, error);
}

bool BattleArt::ValidateSides(const std::string& dir, std::string* error) {
    return ReadSideFile(dir, nullptr, error);
}

// into must have room for two looks, enemy first. After a failure it may hold a new first look
// beside an old second one.
bool BattleArt::ReadSides(const std::string& dir, SideLook into[2], std::string* error) {
    return ReadSideFile(dir, into, error);
}

// The flag is set before the read, so a bad file is logged once and not tried again on each call.
// The built-in looks go in first, and whatever the reader did not replace stays.
const BattleArt::SideLook& BattleArt::LookOf(CharacterSide side) {
    if (!sidesLoaded_) {
        sidesLoaded_ = true;
        std::string err;
        // Until the file reads, both sides keep a look apart: blue smooth, orange marked.
        sides_[0] = {HexColor(0xFF9F1C), HexColor(0xFFB020), true, true, true};
        sides_[1] = {HexColor(0x3A86FF), HexColor(0x2F6FE0), false, false, false};
        if (!ReadSideFile(AssetLoader::Root().string(), sides_, &err)) Log::Error("{}", err);
    }
    return sides_[side == CharacterSide::Enemy ? 0 : 1];
}

// A failed read throws away the maps read before the fault, so LookOf then gives the built-in look
// for all maps. mapsLoaded_ is already set, so the file is not read again.
void BattleArt::LoadMaps() {
    mapsLoaded_ = true;
    std::string err;
    if (!ReadMaps(AssetLoader::Root().string(), &maps_, &err)) {
        Log::Error("{}", err);
        maps_.clear();
    }
}

// Tries the map itself, then mapBG_1, then the built-in look, so the caller gets a usable
// reference in all cases.
const BattleArt::MapLook& BattleArt::LookOf(ItemID map) {
    static const MapLook fallback = DefaultLook();
    if (!mapsLoaded_) LoadMaps();
    auto it = maps_.find(map);
    if (it == maps_.end()) it = maps_.find(ItemID::mapBG_1);
    return it == maps_.end() ? fallback : it->second;
}

// Seconds of game time since the previous call, between 0 and 0.5. Calls at 10.0, 10.25, 13.0 and
// 2.0 return 0, 0.25, 0.5 and 0: the first has nothing to compare with, the long gap is capped,
// and a clock that went back counts as no time. The last time is shared by all callers, so a
// second call in the same frame gets 0.
float BattleArt::GameTimeStep() {
    static double last = -1;
    double now = Time::time();
    float dt = last < 0 || now < last ? 0.0f : float(std::min(now - last, 0.5));
    last = now;
    return dt;
}

// Forgets the per-character tracks, with their cached skeletons and dead flags, and the fading
// puffs. The loaded looks and time_ are kept.
void BattleArt::Reset() {
    tracks_.clear();
    puffs_.clear();
}

void BattleArt::DrawBackground(DrawList& l, ItemID map) {
    const MapLook& m = LookOf(map);
    l.SetLayer(kLayerBack, 0);
    // Ground bands of the two halves, a river between them; wide enough for any screen shape.
    const float x0 = -14, x1 = 22;
    l.Rect(x0, -16, x1 - x0, 14.6f, m.near);
    // Six rows of 1.75 start at y = -1.4, three for the player and three for the enemy. Row 3
    // starts at -1.4 + 5.25 = 3.85, where the river is laid over it, and row 5 ends at 9.1, where
    // the far ground begins. Changing the row height means moving those bands too.
    for (int k = 0; k < 6; ++k) {
        bool enemy = k >= 3;
        float y = -1.4f + float(k) * 1.75f;
        l.Rect(x0, y, x1 - x0, 1.75f, enemy ? m.enemyRows[k % 2] : m.playerRows[k % 2]);
    }
    l.Rect(x0, 9.1f, x1 - x0, 18, m.far);
    l.Rect(x0, 3.85f, x1 - x0, 0.4f, m.river);
    // The light strip is 0.1 high and drifts 0.03 either way, so it spans 3.92 to 4.08 at the
    // extremes and stays inside the river's 3.85 to 4.25.
    float wave = std::sin(time_ * 2.0f) * 0.03f;
    l.Rect(x0, 3.95f + wave, x1 - x0, 0.1f, m.riverLight);
    // The map's decoration along both edges of the board (and beyond, for wide screens).
    if (m.decor) {
        for (int k = 0; k < 11; ++k) {
            float y = -1.2f + float(k) * 1.05f;
            // Odd rows stand half a unit further out on both sides, which staggers the columns.
            float dx = (k % 2) * 0.5f;
            // Mirrored about the board's centre line (x = 3.3), a near and a far column a side.
            for (float x : {-5.6f - dx, 5.6f + dx, -7.6f - dx, 7.6f + dx}) {
                // Sizes cycle through 0.9, 1.0 and 1.1 by row, so neighbouring copies of the one
                // drawing differ.
                float k3 = 0.9f + 0.1f * float(k % 3);
                l.PushTransform(Affine2::Translate(3.3f + x, y) * Affine2::Scale(k3, k3));
                m.decor->Draw(l);
                l.PopTransform();
            }
        }
    }
}

// Builds a rounded rectangle centred on c, inset by 0.04 a side, and uses the same points for fill
// and outline. Both w and h must exceed 0.4, or the corner arcs of radius 0.16 would pass each
// other.
void BattleArt::DrawCell(DrawList& l, Vec2f c, float w, float h, bool player) {
    Color fill = player ? Color(1, 1, 1, 0.16f) : Color(0.1f, 0, 0.1f, 0.18f);
    // A light cell with a dark rim (one fill and a thin outline: cheap on the software path).
    std::vector<Vec2f> rim;
    const float rad = 0.16f, hw = w / 2 - 0.04f, hh = h / 2 - 0.04f;
    // Corners run counter-clockwise from the upper right. Each adds five points over its own
    // quarter turn, so corner 1 covers 90 to 180 degrees, and the 20 points join in order without
    // crossing.
    for (int corner = 0; corner < 4; ++corner) {
        float cx = c.x + (corner == 0 || corner == 3 ? hw - rad : -hw + rad);
        float cy = c.y + (corner < 2 ? hh - rad : -hh + rad);
        for (int k = 0; k <= 4; ++k) {
            float a = (90.0f * float(corner) + 22.5f * float(k)) * kPi / 180.0f;
            rim.push_back({cx + std::cos(a) * rad, cy + std::sin(a) * rad});
        }
    }
    l.Polygon(rim, fill);
    l.Polyline(rim, 0.06f, Color(0, 0, 0, 0.22f), true);
}

void BattleArt::DrawBoard(DrawList& l) {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    l.SetLayer(kLayerSlot, 0);
    for (Slot* s : gm->Slots()) {
        if (!s) continue;
        BattleVec3 p = s->WorldPosition();
        // The cell takes 92% of the slot's bounds, which leaves a gap between neighbouring cells.
        float w = s->bounds.x * 0.92f, h = s->bounds.y * 0.92f;
        DrawCell(l, {p.x, p.y}, w, h, s->side() == CharacterSide::Player);
        if (s->highlighted()) {
            std::vector<Vec2f> pts{{p.x - w / 2, p.y - h / 2},
                                   {p.x + w / 2, p.y - h / 2},
                                   {p.x + w / 2, p.y + h / 2},
                                   {p.x - w / 2, p.y + h / 2}};
            l.Polyline(pts, 0.09f, HexColor(0xFFE066), true);
        }
    }
    // Can-merge markers: a pulsing ring under the unit.
    float pulse = 0.5f + 0.5f * std::sin(time_ * 6.0f);
    // pulse runs from 0 to 1, so the marker's half-width goes from 0.62 to 0.68 and its opacity
    // from 0.35 to 0.65. Order 5 puts it after the cells, which use order 0 of the same layer.
    for (const auto& m : gm->canMergeFxList) {
        l.SetLayer(kLayerSlot, 5);
        l.Ellipse({m.position.x, m.position.y - 0.05f}, 0.62f + 0.06f * pulse,
                  0.24f + 0.03f * pulse, Color(1, 0.9f, 0.3f, 0.35f + 0.3f * pulse));
    }
    // The bonus level's merge line.
    if (gm->mergeLine.enabled && gm->mergeLine.positionCount() >= 2) {
        std::vector<Vec2f> pts;
        for (const auto& p : gm->mergeLine.points) pts.push_back({p.x, p.y});
        l.SetLayer(kLayerTop, 0);
        l.Polyline(pts, 0.16f, HexColor(0xFFD23F));
    }
}

// at is the badge's centre and k its size factor. Bosses get the crown whatever the side's badge
// shape is.
void BattleArt::DrawBadge(DrawList& l, ItemID id, Vec2f at, float k, const SideLook& side) {
    // The tier at a glance: the number on a disc or a diamond rimmed in the side's colour, in
    // the chain's colour, larger for higher tiers; a crown for bosses.
    int tier = UiArt::AnyTier(id);
    if (ItemType::IsBoss(id)) {
        Vec2f crown[7] = {{at.x - 0.26f, at.y - 0.14f}, {at.x - 0.26f, at.y + 0.16f},
                          {at.x - 0.13f, at.y},         {at.x, at.y + 0.24f},
                          {at.x + 0.13f, at.y},         {at.x + 0.26f, at.y + 0.16f},
                          {at.x + 0.26f, at.y - 0.14f}};
        l.Circle(at, 0.3f * k, Color(0, 0, 0, 0.55f));
        l.Polygon(crown, HexColor(0xFFD23F));
        return;
    }
    // An item without a tier gets no badge.
    if (tier <= 0) return;
    // Tier 5 at k = 0.9 gives (0.22 + 0.05) * 0.9 = 0.243. The diamond reaches 1.22 times as far
    // as the disc's radius, which gives the two shapes nearly equal areas (2.98 against 3.14 times
    // r squared).
    float r = (0.22f + 0.01f * float(tier)) * k;
    if (side.diamond) {
        auto diamond = [&](float d) {
            return std::array<Vec2f, 4>{Vec2f{at.x, at.y + d}, Vec2f{at.x + d, at.y},
                                        Vec2f{at.x, at.y - d}, Vec2f{at.x - d, at.y}};
        };
        // The outer shape is filled first and the inner one over it, so the 0.05 left showing
        // becomes the rim.
        auto outer = diamond(r * 1.22f + 0.05f), inner = diamond(r * 1.22f);
        l.Polygon(outer, side.ring);
        l.Polygon(inner, UiArt::TierColor(id));
    } else {
        l.Circle(at, r + 0.05f, side.ring);
        l.Circle(at, r, UiArt::TierColor(id));
    }
    l.Text(at, r * 1.5f, std::to_string(tier), Color(1, 1, 1, 1), TextAlign::Center, true, true);
}

// Draws a flattened ring of 24 points round the feet, with the same radii as the shadow
// DrawCharacter puts there. s is the unit's scale.
void BattleArt::DrawRing(DrawList& l, Vec2f feet, float s, const SideLook& side) {
    const float rx = 0.5f * s, ry = 0.18f * s;
    std::vector<Vec2f> ring;
    for (int k = 0; k < 24; ++k) {
        float a = 2 * kPi * float(k) / 24;
        ring.push_back({feet.x + std::cos(a) * rx, feet.y + std::sin(a) * ry});
    }
    if (!side.teeth) {
        l.Polyline(ring, 0.08f, WithAlpha(side.ring, 0.95f), true);
        return;
    }
    // Eight teeth pointing outwards round a thinner ring.
    l.Polyline(ring, 0.05f, WithAlpha(side.ring, 0.95f), true);
    // Teeth sit half a step off the axes, at 22.5, 67.5 degrees and so on. A base spans 0.44 of
    // the 0.785 radians between teeth, so gaps remain. The tip reaches out 0.2 in x but 0.1 in y,
    // to keep the ring's flattened look.
    for (int k = 0; k < 8; ++k) {
        float a = 2 * kPi * (float(k) + 0.5f) / 8, da = 0.22f;
        Vec2f base0{feet.x + std::cos(a - da) * rx, feet.y + std::sin(a - da) * ry};
        Vec2f base1{feet.x + std::cos(a + da) * rx, feet.y + std::sin(a + da) * ry};
        Vec2f tip{feet.x + std::cos(a) * (rx + 0.2f * s), feet.y + std::sin(a) * (ry + 0.1f * s)};
        Vec2f tooth[3] = {base0, tip, base1};
        l.Polygon(tooth, WithAlpha(side.ring, 0.95f));
    }
}

// x and y are the bar's lower left corner and w its full width. ratio is not limited here: a value
// over 1 would run past the frame, so DrawBars clamps it first.
void BattleArt::DrawBarFill(DrawList& l, float x, float y, float w, float h, float ratio,
                            Color fill, const SideLook& side) {
    if (ratio <= 0) return;
    l.RoundRect(x, y, w * ratio, h, 0.05f, fill);
    if (side.notches) {
        // Dark notches at every fifth of the bar.
        for (int k = 1; k < 5; ++k) {
            // Notches are placed on the full width, not on the filled part, so they stay put as
            // health drops. With w = 0.9 and ratio 0.5 the fill is 0.45 long: notches appear at
            // 0.18 and 0.36, and the one at 0.54 ends the loop.
            float nx = x + w * float(k) / 5;
            if (nx >= x + w * ratio) break;
            l.Rect(nx - 0.018f, y, 0.036f, h, Color(0, 0, 0, 0.75f));
        }
    } else {
        // A light line along the top.
        l.Rect(x + 0.03f, y + h * 0.62f, std::max(w * ratio - 0.06f, 0.0f), h * 0.24f,
               Color(1, 1, 1, 0.45f));
    }
}

// Returns the scale factor for a unit standing at p, or 1 when nothing applies. The first live
// effect that has a pop and lies within 0.35 in both x and y decides, even if another is nearer.
// Effects without a pop are passed over.
float BattleArt::PopAt(const FxItemPool& effects, BattleVec3 p) {
    // A unit that an effect with a pop has just landed on springs past its size and settles.
    for (const FxItem* fx : effects.Live()) {
        if (std::fabs(fx->position.x - p.x) > 0.35f || std::fabs(fx->position.y - p.y) > 0.35f)
            continue;
        // Progress is measured against the lifetime in the effect data, not the one on the pooled
        // item: age 0.1 of 0.4 reads the curve at 0.25.
        const EffectArt::Effect* art = EffectArt::Instance().Find(fx->id);
        if (art && art->pop && art->lifetime > 0) return art->pop->At(fx->age / art->lifetime);
    }
    return 1;
}

// Draws one unit by the first means available: the skeleton its own animation module holds, else a
// skeleton kept in t and driven from here, else a plain body with an emblem. Shadow, ring and
// badge are drawn outside the popped transform, so they do not spring with the body. It also
// records the health that Draw checks straight afterwards.
void BattleArt::DrawCharacter(DrawList& l, MainCharacter& c, Track& t, float dt,
                              const FxItemPool& effects) {
    const float pop = PopAt(effects, c.position);
    // Drawn about the unit's feet, so a popping unit grows from where it stands.
    const Affine2 popped = Affine2::Translate(c.position.x, c.position.y) *
                           Affine2::Scale(pop, pop) *
                           Affine2::Translate(-c.position.x, -c.position.y);
    float s = c.scale;
    int order = c.sortingOrder;
    l.SetLayer(kLayerChar, order);
    // Shadow and a ring in the side's colour and shape.
    Vec2f feet{c.position.x, c.position.y + 0.02f};
    l.Ellipse(feet, 0.5f * s, 0.18f * s, Color(0, 0, 0, 0.3f));
    const SideLook& look = LookOf(c.characterSide);
    DrawRing(l, feet, s, look);
    bool drawn = false;
    if (c.anim && c.anim->skeleton) {
        // The character's own animation module poses its skeleton every step.
        c.anim->skeleton->Pose();
        l.SetTransform(popped);
        SkeletonDrawer::Draw(l, c.anim->skeleton->GetSkeleton());
        // Back to the identity, or the pop would carry over to the badge and the next unit.
        l.SetTransform({});
        drawn = true;
    }
    SkeletonDataPtr data = !drawn && c.data ? c.data->spineData.SkeletonDataAsset() : nullptr;
    if (data) {
        // Built once per track. Draw replaces the track when the character's generation changes,
        // which drops this skeleton so that the next one gets the right data and skin.
        if (!t.anim) {
            t.anim = std::make_unique<SkeletonAnimation>(data);
            const auto& skins = c.data->spineData.skins;
            // The second skin is preferred when there is one; a single skin is used as it is.
            if (!skins.empty()) t.anim->SetSkin(skins.size() > 1 ? skins[1] : skins[0]);
            // Cleared so that the test below starts the current animation on the new skeleton.
            t.animData = nullptr;
        }
        // Compared by pointer, so a clip already playing is left to run on. A change of
        // currentAnimLoop alone, or a replay of the same clip, is therefore not picked up here.
        if (c.currentAnim && c.currentAnim != t.animData) {
            t.anim->SetAnimation(c.currentAnim->anim, c.currentAnimLoop);
            t.animData = c.currentAnim;
        }
        t.anim->SetTimeScale(c.animTimeScale);
        t.anim->SetPosition({c.position.x, c.position.y});
        t.anim->SetScale({s, s});
        // The skeleton is mirrored for any facing other than Right.
        t.anim->SetFlipX(c.Facing() != Direction::Right);
        // Time advances before the pose is taken, so the drawn pose includes this frame's dt.
        t.anim->Update(dt);
        t.anim->Pose();
        l.SetTransform(popped);
        SkeletonDrawer::Draw(l, t.anim->GetSkeleton());
        l.SetTransform({});
        drawn = true;
    }
    if (!drawn) {
        // No skeleton: a body in the unit's colours with its emblem.
        l.SetTransform(popped);
        // Adding the x position to the phase keeps units in different columns from bobbing in
        // step.
        float bob = std::sin(time_ * 3.0f + c.position.x) * 0.04f;
        Color col = UiArt::TierColor(c.id);
        l.RoundRect(c.position.x - 0.38f * s, c.position.y + bob, 0.76f * s, 0.8f * s, 0.25f * s,
                    Scaled(col, 0.8f));
        // The emblem is drawn about the origin, so this transform carries it to just above the
        // body and turns its y axis over.
        l.PushTransform(Affine2::Translate(c.position.x, c.position.y + (1.0f + bob) * s) *
                        Affine2::Scale(1, -1));
        UiArt::UnitEmblem(l, c.id, {0, 0}, 0.36f * s);
        l.PopTransform();
        l.SetTransform({});
    }
    // The tier badge, at the left end of the unit's health bar (drawn with the bars).
    int hp = std::max(c.Hp(), 0);
    // Negative health is stored as 0, which is the value Draw tests to release the death puff.
    t.lastHp = hp;
    GameManager* gm = GameManager::main();
    bool battle = gm && gm->state() != GameState::Prepare;
    // w and h repeat the bar size in DrawBars, and y has to agree with the bar's own offset from
    // its owner, or the badge leaves the bar's end. Below scale 1.1 the height follows the scale
    // (1.5 at scale 1); from there on it is fixed at 1.6.
    float w = 0.9f, h = 0.13f, y = c.position.y + (s >= 1.1f ? 1.6f : 1.5f * s);
    l.SetLayer(kLayerTop, order);
    // A unit at zero health loses its badge. In battle the badge shrinks to nine tenths.
    if (hp > 0)
        DrawBadge(l, c.id, {c.position.x - w / 2 - 0.1f, y + h / 2}, battle ? 0.9f : 1.0f, look);
}

void BattleArt::DrawProjectiles(DrawList& l) {
    BattleWorld* w = BattleWorld::Current();
    if (!w) return;
    l.SetLayer(kLayerFx, 0);
    for (const auto& p : w->Projectiles()) {
        if (!p || !p->alive) continue;
        float x = p->position.x, y = p->position.y;
        // CardSkillArt gets the first chance; when it reports that it drew the id, the generic
        // bolt is skipped.
        if (CardSkillArt::Draw(l, p->id, {x, y})) continue;
        std::string_view name = ItemIDName(p->id);
        Color core = HexColor(0xFFF3B0), glow = HexColor(0xFF9F1C);
        // The match is on the item's name, case matters, and the first hit wins: a name with both
        // ICE and Boss gets the ice colours.
        if (name.find("ICE") != std::string_view::npos)
            core = HexColor(0xCAF0F8), glow = HexColor(0x48CAE4);
        else if (name.find("Laser") != std::string_view::npos ||
                 name.find("Thor") != std::string_view::npos)
            core = HexColor(0xE0AAFF), glow = HexColor(0x7B2CBF);
        else if (name.find("Boss") != std::string_view::npos)
            core = HexColor(0xFFCCD5), glow = HexColor(0xD00000);
        // A bolt along its heading (the angle is the heading less 90 degrees) with a fading tail.
        float a = (p->angle + 90.0f) * kPi / 180.0f;
        // Unit vector of flight: angle 0 gives (0, 1), straight up, and angle -90 gives (1, 0), to
        // the right.
        Vec2f d{std::cos(a), std::sin(a)};
        Vec2f tip{x, y};
        // From the far end inwards, so the larger and brighter circles lie on top. k = 3 is 0.48
        // behind with radius 0.07 and opacity 0.14; k = 1 is 0.16 behind with 0.13 and 0.38.
        for (int k = 3; k >= 1; --k) {
            float f = float(k);
            l.Circle({x - d.x * 0.16f * f, y - d.y * 0.16f * f}, 0.16f - 0.03f * f,
                     WithAlpha(glow, 0.5f - 0.12f * f));
        }
        l.Circle(tip, 0.24f, WithAlpha(glow, 0.45f));
        l.Line({x - d.x * 0.22f, y - d.y * 0.22f}, {x + d.x * 0.12f, y + d.y * 0.12f}, 0.16f, core);
        l.Circle(tip, 0.1f, Color(1, 1, 1, 0.95f));
    }
}

// Ages the puffs as well as drawing them, so it must run once per frame. A puff lasts 0.6 seconds.
void BattleArt::DrawPuffs(DrawList& l, float dt) {
    l.SetLayer(kLayerTop, 100);
    for (auto& p : puffs_) {
        p.age += dt;
        // Progress from 0 to 1. At age 0.3 it is 0.5: the dots are 0.4 out sideways, 0.175 in
        // radius and 0.4 opaque. In its last frame a puff can be past 1, which is why the opacity
        // is held at 0 or more before the puff is erased.
        float k = p.age / 0.6f;
        for (int i = 0; i < 6; ++i) {
            float ang = float(i) * 1.047f + p.age * 2;
            l.Circle({p.x + std::cos(ang) * k * 0.8f, p.y + 0.5f + std::sin(ang) * k * 0.6f},
                     0.25f * (1 - k * 0.6f), WithAlpha(p.color, std::max(0.0f, 0.8f * (1 - k))));
        }
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.age > 0.6f; });
}

void BattleArt::Draw(DrawList& l, float dt, const FxItemPool& effects,
                     const CharacterHpBarPool& hpBars, const DmgItemPool& numbers) {
    // This clock feeds the river, the merge markers and the bobbing bodies, while dt itself goes
    // on to the skeletons and puffs.
    time_ += dt;
    l.SetSpace(DrawSpace::World);
    l.SetTransform({});
    GameManager* gm = GameManager::main();
    DrawBackground(l, gm ? gm->mapBG : ItemID::mapBG_1);
    DrawBoard(l);
    // The bars go first so that each unit's badge, drawn with the unit, sits over its bar's end.
    DrawBars(l, hpBars, gm && gm->state() != GameState::Prepare);
    if (BattleWorld* w = BattleWorld::Current()) {
        // The characters met in this frame; the sweep after the loop uses it to drop the tracks of
        // all others.
        std::map<const MainCharacter*, bool> seen;
        for (MainCharacter* c : w->Characters()) {
            if (!c || !c->alive) continue;
            Track& t = tracks_[c];
            // A character object can come back at the same address as a new unit. A changed
            // generation resets the track, so the newcomer does not inherit the old skeleton or
            // dead flag.
            if (t.generation != c->generation) {
                t = Track{};
                t.generation = c->generation;
            }
            seen[c] = true;
            bool wasAlive = !t.dead;
            DrawCharacter(l, *c, t, dt, effects);
            // A unit may still be in the world at zero health, so the dead flag makes sure it
            // puffs once and not on each frame. The flag stays set, even if health returns, until
            // the track is reset or dropped.
            if (c->Hp() <= 0 && wasAlive && t.lastHp == 0) {
                t.dead = true;
                puffs_.push_back({c->position.x, c->position.y, 0, Color(0.9f, 0.9f, 0.9f, 1)});
            }
        }
        // Removes the tracks of characters that are gone, so the map neither grows nor keeps stale
        // pointers as keys. erase returns the next iterator, which keeps the loop valid.
        for (auto it = tracks_.begin(); it != tracks_.end();)
            it = seen.count(it->first) ? std::next(it) : tracks_.erase(it);
    }
    DrawProjectiles(l);
    DrawEffects(l, effects);
    DrawNumbers(l, numbers);
    DrawPuffs(l, dt);
    l.SetTransform({});
}

void BattleArt::DrawEffects(DrawList& l, const FxItemPool& effects) {
    // The battle's pooled effects: those described in the effect data, else by kind: a merge
    // flash, a death puff, the ice blast, and a spark burst for every impact.
    l.SetLayer(kLayerFx, 10);
    for (const FxItem* fx : effects.Live()) {
        // u is the progress from 0 to 1. An effect without a positive lifetime counts as finished,
        // so the built-in drawings below fade it out fully.
        float u = std::clamp(fx->lifetime > 0 ? fx->age / fx->lifetime : 1.0f, 0.0f, 1.0f);
        // The scale has a floor of 0.2, so an effect scaled down to nothing still draws with some
        // size.
        float fade = 1 - u, k = std::max(fx->localScale.x, 0.2f);
        Vec2f c{fx->position.x, fx->position.y};
        // Effect data takes precedence over the built-in kinds below, and it gets the raw age
        // instead of u.
        if (const EffectArt::Effect* art = EffectArt::Instance().Find(fx->id)) {
            EffectArt::Draw(l, *art, c, fx->age, k);
        } else if (fx->id == ItemID::Fx_Merge) {
            // The flash grows from radius 0.3 to 1.4 while fading, and eight sparks move outwards
            // as they turn.
            l.Circle(c, (0.3f + 1.1f * u) * k, WithAlpha(HexColor(0xFFE066), 0.5f * fade));
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4 + u * 2;
                l.Circle(
                    {c.x + std::cos(a) * 1.2f * u * k, c.y + 0.5f + std::sin(a) * 1.2f * u * k},
                    0.09f * k, WithAlpha(HexColor(0xFFFFFF), fade));
            }
        } else if (fx->id == ItemID::Fx_Die) {
            for (int i = 0; i < 6; ++i) {
                float a = float(i) * 1.047f + u * 2;
                l.Circle({c.x + std::cos(a) * u * 0.8f, c.y + 0.5f + std::sin(a) * u * 0.6f},
                         0.28f * (1 - u * 0.6f), WithAlpha(HexColor(0xDDDDDD), 0.8f * fade));
            }
        } else if (fx->id == ItemID::Skill_ICE_Hit) {
            l.Circle(c, (1.0f + 5.0f * u) * k, WithAlpha(HexColor(0x90E0EF), 0.35f * fade));
            for (int i = 0; i < 10; ++i) {
                float a = float(i) * kPi / 5;
                Vec2f d{std::cos(a), std::sin(a)};
                // The tip travels faster than the base, so a shard stretches as it flies: from 0.6
                // long (1.2 - 0.6) at the start to 1.1 (5.7 - 4.6) at the end, before k. side is
                // perpendicular to the flight and gives the base its width.
                Vec2f tip = c + d * ((1.2f + 4.5f * u) * k);
                Vec2f side{-d.y * 0.18f, d.x * 0.18f};
                Vec2f shard[3] = {tip, c + d * ((0.6f + 4.0f * u) * k) + side,
                                  c + d * ((0.6f + 4.0f * u) * k) - side};
                l.Polygon(shard, WithAlpha(HexColor(0xCAF0F8), fade));
            }
        } else {
            l.Circle(c, (0.15f + 0.45f * u) * k, WithAlpha(HexColor(0xFFB703), 0.6f * fade));
            for (int i = 0; i < 6; ++i) {
                float a = float(i) * kPi / 3 + 0.4f;
                Vec2f d{std::cos(a), std::sin(a)};
                // Both ends move outwards, the outer one faster, so a spark grows from 0.15 to 0.4
                // in length, times k.
                l.Line(c + d * (0.15f + 0.3f * u) * k, c + d * (0.3f + 0.55f * u) * k, 0.07f * k,
                       WithAlpha(HexColor(0xFFF3B0), fade));
            }
        }
    }
}

// Draws the live bars that have an owner. battle is false while the game is in Prepare or has no
// GameManager.
void BattleArt::DrawBars(DrawList& l, const CharacterHpBarPool& hpBars, bool battle) {
    const float w = 0.9f, h = 0.13f;
    for (const CharacterHpBarItem* b : hpBars.Live()) {
        if (!b->owner) continue;
        float ratio = std::clamp(b->sliderScale.x, 0.0f, 1.0f);
        // Before the battle a full bar says nothing, so only damaged units show one.
        if (!battle && ratio >= 1) continue;
        // The bar's position is an offset from its owner, so it follows the unit as it moves.
        BattleVec3 p = b->owner->position + b->localPosition;
        l.SetLayer(kLayerTop, b->owner->sortingOrder);
        l.RoundRect(p.x - w / 2 - 0.03f, p.y - 0.03f, w + 0.06f, h + 0.06f, 0.06f,
                    Color(0, 0, 0, 0.7f));
        const SideLook& look = LookOf(b->owner->characterSide);
        DrawBarFill(l, p.x - w / 2, p.y, w, h, ratio, look.bar, look);
    }
}

namespace {
// The side mark of a damage number: its radius, and the room it takes before the text.
float DamageMarkRadius(float size) {
    // About a quarter of the text size, so the mark is roughly half as tall as the number.
    return size * 0.26f;
}
// 2.3 radii is the full width of the diamond form, which reaches 1.15 radii each way; 0.04 is
// spacing. At size 0.42 the radius is 0.109 and the room 0.291.
float DamageMarkRoom(float size) {
    return DamageMarkRadius(size) * 2.3f + 0.04f;
}
}  // namespace

// The width DrawNumbers reserves in the stacker. It has to add up the same parts as
// DrawDamageNumber lays out, or marked numbers would overlap their neighbours. The length is
// counted in bytes.
float BattleArt::DamageNumberWidth(const std::string& text, float size, bool marked) {
    return LabelStacker::EstimateWidth(int(text.size()), size) +
           (marked ? DamageMarkRoom(size) : 0);
}

// A null ownSide means no mark, and the text alone is centred at at.
void BattleArt::DrawDamageNumber(DrawList& l, Vec2f at, float size, const std::string& text,
                                 Color color, const SideLook* ownSide) {
    if (ownSide) {
        // The mark sits just before the number, about half its height, rimmed dark like the
        // text's outline; mark and number together are centred at at.
        const float r = DamageMarkRadius(size), room = DamageMarkRoom(size);
        const float textWidth = LabelStacker::EstimateWidth(int(text.size()), size);
        // Worked out from the still unshifted at: the left end of mark and text together, plus the
        // spacing and one radius.
        const Vec2f m{at.x - (textWidth + room) / 2 + 0.04f + r, at.y};
        // Half the mark's room to the right, so the text starts where that room ends. At size 0.42
        // the shift is about 0.146.
        at.x += room / 2;
        const Color rim(0, 0, 0, 0.85f);
        if (ownSide->diamond) {
            auto diamond = [&](float d) {
                return std::array<Vec2f, 4>{
                    {{m.x, m.y + d}, {m.x + d, m.y}, {m.x, m.y - d}, {m.x - d, m.y}}};
            };
            auto outer = diamond(r * 1.15f + 0.04f), inner = diamond(r * 1.15f);
            l.Polygon(outer, rim);
            l.Polygon(inner, ownSide->ring);
        } else {
            l.Circle(m, r + 0.04f, rim);
            l.Circle(m, r, ownSide->ring);
        }
    }
    l.Text(at, size, text, color, TextAlign::Center, true, true);
}

void BattleArt::DrawNumbers(DrawList& l, const DmgItemPool& numbers) {
    // The numbers rise in overlay canvas units: 960 of them span the camera's full height.
    float unit = 16.0f / 960.0f;
    // One canvas unit is 16 / 960 of a world unit, so a rise of 60 canvas units lifts a number by
    // 1.
    l.SetLayer(kLayerTop, 100);
    // Places are handed out afresh each frame; the last frame's would otherwise still count as
    // taken.
    stacker_.Clear();
    for (const DmgItem* d : numbers.Live()) {
        // Skipped before Place is called, so a hidden or fully faded number takes no room from the
        // visible ones.
        if (!d->visible || d->alpha <= 0) continue;
        l.SetAlpha(std::clamp(d->alpha, 0.0f, 1.0f));
        float size = 0.42f * d->scale;
        // The stacker may return a place other than the one asked for, so the number is drawn at
        // at and not at its anchor.
        Vec2f at = stacker_.Place({d->anchor.x + d->textLocalPosition.x * unit,
                                   d->anchor.y + d->textLocalPosition.y * unit},
                                  DamageNumberWidth(d->text, size, d->ownSide), size);
        // Marked numbers use the player's look, whichever unit they belong to.
        DrawDamageNumber(l, at, size, d->text, d->CurrentColor(),
                         d->ownSide ? &LookOf(CharacterSide::Player) : nullptr);
    }
    // Full opacity again, since Draw goes on to the puffs with the same list.
    l.SetAlpha(1);
}

}  // namespace mf

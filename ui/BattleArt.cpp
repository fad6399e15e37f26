#include "ui/BattleArt.h"

#include <algorithm>
#include <cmath>

#include "board/GameManager.h"
#include "board/Slot.h"
#include "characters/AnimData.h"
#include "characters/BattleProjectile.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/MainCharacter.h"
#include "core/ItemType.h"
#include "core/NumberUtils.h"
#include "engine/render/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "ui/UiArt.h"

namespace mf {

namespace {
constexpr int kLayerBack = -100, kLayerSlot = 10, kLayerChar = 20, kLayerFx = 30, kLayerTop = 40;
}

BattleArt& BattleArt::Instance() {
    static BattleArt art;
    return art;
}

void BattleArt::Reset() {
    tracks_.clear();
    numbers_.clear();
    puffs_.clear();
}

void BattleArt::DrawBackground(DrawList& l) {
    l.SetLayer(kLayerBack, 0);
    // Meadow bands, a river between the halves and paths; wide enough for any screen shape.
    const float x0 = -14, x1 = 22;
    static const std::uint32_t bands[6] = {0x5A8F3C, 0x63993F, 0x5A8F3C, 0x6B4F9A, 0x5E4690, 0x6B4F9A};
    l.Rect(x0, -16, x1 - x0, 18, HexColor(0x4C7A33));
    for (int k = 0; k < 6; ++k) {
        bool enemy = k >= 3;
        float y = -1.4f + float(k) * 1.75f;
        Color c = HexColor(enemy ? 0x7B6A43 : bands[k]);
        if (enemy) c = HexColor(k % 2 ? 0x8C7A4E : 0x7B6A43);
        l.Rect(x0, y, x1 - x0, 1.75f, c);
    }
    l.Rect(x0, 9.1f, x1 - x0, 18, HexColor(0x6E5B38));
    l.Rect(x0, 3.85f, x1 - x0, 0.4f, HexColor(0x4EA8DE));
    l.Rect(x0, 3.95f, x1 - x0, 0.1f, HexColor(0x90E0EF));
    // Trees and rocks at the sides.
    for (int k = 0; k < 10; ++k) {
        float y = -1.0f + float(k) * 1.1f;
        for (float x : {-2.3f, 9.3f}) {
            float dx = (k % 2) * 0.5f;
            l.Circle({x + dx, y}, 0.55f, HexColor(k < 5 ? 0x2D6A4F : 0x5C4D2C));
            l.Circle({x + dx - 0.15f, y + 0.15f}, 0.3f, HexColor(k < 5 ? 0x40916C : 0x7A6A3F));
        }
    }
}

void BattleArt::DrawBoard(DrawList& l) {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    l.SetLayer(kLayerSlot, 0);
    for (Slot* s : gm->Slots()) {
        if (!s) continue;
        BattleVec3 p = s->WorldPosition();
        float w = s->bounds.x * 0.92f, h = s->bounds.y * 0.92f;
        bool player = s->side() == CharacterSide::Player;
        Color fill = player ? Color(1, 1, 1, 0.16f) : Color(0.1f, 0, 0.1f, 0.18f);
        l.RoundRect(p.x - w / 2, p.y - h / 2, w, h, 0.18f, Color(0, 0, 0, 0.25f));
        l.RoundRect(p.x - w / 2 + 0.05f, p.y - h / 2 + 0.05f, w - 0.1f, h - 0.1f, 0.15f, fill);
        if (s->highlighted()) {
            std::vector<Vec2f> pts{{p.x - w / 2, p.y - h / 2}, {p.x + w / 2, p.y - h / 2},
                                   {p.x + w / 2, p.y + h / 2}, {p.x - w / 2, p.y + h / 2}};
            l.Polyline(pts, 0.09f, HexColor(0xFFE066), true);
        }
    }
    // Can-merge markers: a pulsing ring under the unit.
    float pulse = 0.5f + 0.5f * std::sin(time_ * 6.0f);
    for (const auto& m : gm->canMergeFxList) {
        l.SetLayer(kLayerSlot, 5);
        l.Ellipse({m.position.x, m.position.y - 0.05f}, 0.62f + 0.06f * pulse, 0.24f + 0.03f * pulse,
                  Color(1, 0.9f, 0.3f, 0.35f + 0.3f * pulse));
    }
    // The bonus level's merge line.
    if (gm->mergeLine.enabled && gm->mergeLine.positionCount() >= 2) {
        std::vector<Vec2f> pts;
        for (const auto& p : gm->mergeLine.points) pts.push_back({p.x, p.y});
        l.SetLayer(kLayerTop, 0);
        l.Polyline(pts, 0.16f, HexColor(0xFFD23F));
    }
}

void BattleArt::DrawCharacter(DrawList& l, MainCharacter& c, Track& t, float dt) {
    float s = c.scale;
    bool enemy = c.characterSide == CharacterSide::Enemy;
    int order = c.sortingOrder;
    l.SetLayer(kLayerChar, order);
    // Shadow.
    l.Ellipse({c.position.x, c.position.y + 0.02f}, 0.45f * s, 0.16f * s, Color(0, 0, 0, 0.3f));
    bool drawn = false;
    SkeletonDataPtr data = c.data ? c.data->spineData.SkeletonDataAsset() : nullptr;
    if (data) {
        if (!t.anim) {
            t.anim = std::make_unique<SkeletonAnimation>(data);
            if (!c.data->spineData.skins.empty()) t.anim->SetSkin(c.data->spineData.skins.size() > 1 ? c.data->spineData.skins[1] : c.data->spineData.skins[0]);
            t.animData = nullptr;
        }
        if (c.currentAnim && c.currentAnim != t.animData) {
            t.anim->SetAnimation(c.currentAnim->anim, c.currentAnimLoop);
            t.animData = c.currentAnim;
        }
        t.anim->SetTimeScale(c.animTimeScale);
        t.anim->SetPosition({c.position.x, c.position.y});
        t.anim->SetScale({s, s});
        t.anim->SetFlipX(c.Facing() != Direction::Right);
        t.anim->Update(dt);
        t.anim->Pose();
        l.SetTransform({});
        SkeletonDrawer::Draw(l, t.anim->GetSkeleton());
        drawn = true;
    }
    if (!drawn) {
        // No skeleton: a body in the unit's colours with its emblem.
        float bob = std::sin(time_ * 3.0f + c.position.x) * 0.04f;
        Color col = UiArt::TierColor(c.id);
        l.RoundRect(c.position.x - 0.38f * s, c.position.y + bob, 0.76f * s, 0.8f * s, 0.25f * s, Scaled(col, 0.8f));
        l.PushTransform(Affine2::Translate(c.position.x, c.position.y + (1.0f + bob) * s) * Affine2::Scale(1, -1));
        UiArt::UnitEmblem(l, c.id, {0, 0}, 0.36f * s);
        l.PopTransform();
    }
    // Health bar (during the battle, and whenever the unit is hurt).
    int hp = std::max(c.Hp(), 0);
    if (t.maxHp < hp) t.maxHp = hp;
    if (t.lastHp > hp && t.lastHp >= 0) {
        int dmg = t.lastHp - hp;
        numbers_.push_back({c.position.x + 0.2f, c.position.y + 1.6f * s, 0, NumberUtils::ToKMB(-dmg),
                            enemy ? HexColor(0xFFFFFF) : HexColor(0xFF5A5F)});
    }
    t.lastHp = hp;
    GameManager* gm = GameManager::main();
    bool battle = gm && gm->state() != GameState::Prepare;
    if (battle || hp < t.maxHp) {
        float w = 0.9f, h = 0.12f, y = c.position.y + (s >= 1.1f ? 1.6f : 1.5f * s);
        l.SetLayer(kLayerTop, 0);
        l.RoundRect(c.position.x - w / 2 - 0.03f, y - 0.03f, w + 0.06f, h + 0.06f, 0.06f, Color(0, 0, 0, 0.7f));
        float ratio = t.maxHp > 0 ? float(hp) / float(t.maxHp) : 0;
        if (ratio > 0)
            l.RoundRect(c.position.x - w / 2, y, w * ratio, h, 0.05f, enemy ? HexColor(0xE63946) : HexColor(0x52B788));
    }
}

void BattleArt::DrawProjectiles(DrawList& l) {
    BattleWorld* w = BattleWorld::Current();
    if (!w) return;
    l.SetLayer(kLayerFx, 0);
    for (const auto& p : w->Projectiles()) {
        if (!p || !p->alive) continue;
        float x = p->position.x, y = p->position.y;
        std::string_view name = ItemIDName(p->id);
        Color core = HexColor(0xFFF3B0), glow = HexColor(0xFF9F1C);
        if (name.find("ICE") != std::string_view::npos) core = HexColor(0xCAF0F8), glow = HexColor(0x48CAE4);
        else if (name.find("Laser") != std::string_view::npos || name.find("Thor") != std::string_view::npos)
            core = HexColor(0xE0AAFF), glow = HexColor(0x7B2CBF);
        l.Circle({x, y}, 0.22f, WithAlpha(glow, 0.45f));
        l.Circle({x, y}, 0.12f, core);
    }
}

void BattleArt::DrawFloating(DrawList& l, float dt) {
    l.SetLayer(kLayerTop, 100);
    for (auto& n : numbers_) {
        n.age += dt;
        float rise = std::min(n.age / 0.3f, 1.0f);
        float e = 1 - std::pow(1 - rise, 4.0f);  // quartic ease-out
        float a = n.age < 0.2f ? n.age / 0.2f : (n.age > 0.5f ? std::max(0.0f, 1 - (n.age - 0.5f) / 0.2f) : 1.0f);
        l.SetAlpha(a);
        l.Text({n.x, n.y + 0.8f * e}, 0.42f, n.text, n.color, TextAlign::Center, true, true);
    }
    l.SetAlpha(1);
    std::erase_if(numbers_, [](const Floating& n) { return n.age > 0.7f; });
    for (auto& p : puffs_) {
        p.age += dt;
        float k = p.age / 0.6f;
        for (int i = 0; i < 6; ++i) {
            float ang = float(i) * 1.047f + p.age * 2;
            l.Circle({p.x + std::cos(ang) * k * 0.8f, p.y + 0.5f + std::sin(ang) * k * 0.6f}, 0.25f * (1 - k * 0.6f),
                     WithAlpha(p.color, std::max(0.0f, 0.8f * (1 - k))));
        }
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.age > 0.6f; });
}

void BattleArt::Draw(DrawList& l, float dt) {
    time_ += dt;
    l.SetSpace(DrawSpace::World);
    l.SetTransform({});
    DrawBackground(l);
    DrawBoard(l);
    if (BattleWorld* w = BattleWorld::Current()) {
        std::map<const MainCharacter*, bool> seen;
        for (MainCharacter* c : w->Characters()) {
            if (!c || !c->alive) continue;
            Track& t = tracks_[c];
            if (t.generation != c->generation) {
                t = Track{};
                t.generation = c->generation;
            }
            seen[c] = true;
            bool wasAlive = !t.dead;
            DrawCharacter(l, *c, t, dt);
            if (c->Hp() <= 0 && wasAlive && t.lastHp == 0) {
                t.dead = true;
                puffs_.push_back({c->position.x, c->position.y, 0, Color(0.9f, 0.9f, 0.9f, 1)});
            }
        }
        for (auto it = tracks_.begin(); it != tracks_.end();)
            it = seen.count(it->first) ? std::next(it) : tracks_.erase(it);
    }
    DrawProjectiles(l);
    DrawFloating(l, dt);
    l.SetTransform({});
}

}  // namespace mf

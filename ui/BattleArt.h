// Draws the battle scene's world: the map background (by the shop's map in use, from
// assets/Art/Maps.json), the board's cells (with the aimed cell lit), every character (its
// skeleton of vector shapes, animated from the clip its tasks chose, or its emblem when it has
// none) on a ring of its side's colour and shape with a tier badge, health bars, projectiles,
// can-merge markers, floating damage numbers and the puffs of dying units. Presentation only:
// nothing here changes the match. Animation time is game time, so a paused game stands still and a
// headless screenshot shows the frame the steps reached.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "engine/render/DrawList.h"
#include "engine/render/LabelStacker.h"
#include "engine/render/VectorArt.h"

namespace mf {

class CharacterHpBarPool;
class DmgItemPool;
class FxItemPool;
class MainCharacter;
class SkeletonAnimation;

class BattleArt {
public:
    static BattleArt& Instance();

    // Draws into list (world space), with the battle's live effects, health bars and damage
    // numbers; dt is the game time since the last draw.
    void Draw(DrawList& list, float dt, const FxItemPool& effects, const CharacterHpBarPool& hpBars,
              const DmgItemPool& numbers);
    // The game time since the previous call (0 on the first call or after the clock went back).
    static float GameTimeStep();
    // Forgets every tracked character (a new battle scene).
    void Reset();

    // Reads the map backgrounds; false with a message naming the file, the place and the reason.
    static bool ValidateMaps(const std::string& assetsDir, std::string* error);

    struct MapLook {
        Color near, far, river, riverLight;
        Color playerRows[2], enemyRows[2];
        VectorArtPtr decor;
    };
    // How a side's units are marked (assets/Art/Sides.json): colours and shapes.
    struct SideLook {
        Color ring, bar;
        bool teeth = false;    // ring: smooth or with teeth
        bool diamond = false;  // tier badge: disc or diamond
        bool notches = false;  // health bar: a shine along its top or notches at each fifth
    };
    // Reads the side looks; false with a message naming the file, the place and the reason.
    static bool ValidateSides(const std::string& assetsDir, std::string* error);
    // The same, into[0] the enemy's look and into[1] the player's.
    static bool ReadSides(const std::string& assetsDir, SideLook into[2], std::string* error);
    const SideLook& LookOf(CharacterSide side);
    // A damage number centred at at; with ownSide (the player's look) a small mark in the shape
    // of that side's tier badge stands before it, so the player's own losses are told from the
    // enemy's without their colours.
    static void DrawDamageNumber(DrawList& list, Vec2f at, float size, const std::string& text,
                                 Color color, const SideLook* ownSide);
    // The width the stacker keeps for such a number (with or without the mark).
    static float DamageNumberWidth(const std::string& text, float size, bool marked);

    // One board cell of the given size centred at c (world units).
    static void DrawCell(DrawList& list, Vec2f c, float w, float h, bool player);
    // The look of a map (mapBG_1 when that map has none).
    const MapLook& LookOf(ItemID map);

private:
    struct Track {
        std::uint32_t generation = 0;
        int lastHp = -1;
        std::unique_ptr<SkeletonAnimation> anim;
        const void* animData = nullptr;
        bool dead = false;
    };
    void DrawBackground(DrawList& list, ItemID map);
    void DrawBadge(DrawList& list, ItemID id, Vec2f at, float scale, const SideLook& side);
    // The ring under a unit's feet.
    static void DrawRing(DrawList& list, Vec2f feet, float scale, const SideLook& side);
    // A health bar's fill in the side's pattern.
    static void DrawBarFill(DrawList& list, float x, float y, float w, float h, float ratio,
                            Color fill, const SideLook& side);
    void LoadMaps();
    void DrawBoard(DrawList& list);
    void DrawCharacter(DrawList& list, MainCharacter& c, Track& t, float dt,
                       const FxItemPool& effects);
    void DrawProjectiles(DrawList& list);
    void DrawPuffs(DrawList& list, float dt);
    // The bars over the units: during the battle, and before it over a hurt unit only.
    void DrawBars(DrawList& list, const CharacterHpBarPool& hpBars, bool battle);
    void DrawEffects(DrawList& list, const FxItemPool& effects);
    // The drawn scale of a unit standing at p (above 1 while a merge pops it).
    static float PopAt(const FxItemPool& effects, BattleVec3 p);
    void DrawNumbers(DrawList& list, const DmgItemPool& numbers);

    std::map<const MainCharacter*, Track> tracks_;
    struct Puff {
        float x, y, age;
        Color color;
    };
    std::vector<Puff> puffs_;
    float time_ = 0;
    std::map<ItemID, MapLook> maps_;
    bool mapsLoaded_ = false;
    SideLook sides_[2];
    bool sidesLoaded_ = false;
    LabelStacker stacker_;  // damage numbers of one frame, kept from covering one another
};

}  // namespace mf

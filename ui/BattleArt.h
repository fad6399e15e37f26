// Draws the battle scene's world: the map background, the board's cells (with the aimed cell
// lit), every character (its skeleton of vector shapes, animated from the clip its tasks chose,
// or its emblem when it has none), health bars, projectiles, can-merge markers, floating damage
// numbers and the puffs of dying units. Presentation only: nothing here changes the match.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CharacterSide.h"
#include "engine/render/DrawList.h"

namespace mf {

class MainCharacter;
class SkeletonAnimation;

class BattleArt {
public:
    static BattleArt& Instance();

    // Draws into list (world space); dt is the game time since the last draw.
    void Draw(DrawList& list, float dt);
    // Forgets every tracked character (a new battle scene).
    void Reset();

    struct Floating {
        float x, y, age;
        std::string text;
        Color color;
    };
    const std::vector<Floating>& damageNumbers() const { return numbers_; }

private:
    struct Track {
        std::uint32_t generation = 0;
        int lastHp = -1;
        int maxHp = 1;
        std::unique_ptr<SkeletonAnimation> anim;
        const void* animData = nullptr;
        bool dead = false;
    };
    void DrawBackground(DrawList& list);
    void DrawBoard(DrawList& list);
    void DrawCharacter(DrawList& list, MainCharacter& c, Track& t, float dt);
    void DrawProjectiles(DrawList& list);
    void DrawFloating(DrawList& list, float dt);

    std::map<const MainCharacter*, Track> tracks_;
    std::vector<Floating> numbers_;
    struct Puff {
        float x, y, age;
        Color color;
    };
    std::vector<Puff> puffs_;
    float time_ = 0;
};

}  // namespace mf

// A floating damage number over a character that was hit: its text ("MISS" for a dodge, else
// the signed amount in K/M/B form), a colour by side and kind of hit, and a short timeline
// (fade in, grow on a critical hit or a dodge, rise with a quartic ease-out, fade out, back to
// the pool); a number over a player unit is marked as the player's side. It follows the character
// it belongs to while it shows. Presentation only: the renderer draws the live numbers at their
// anchor through the battle camera.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "characters/BattleVec3.h"
#include "characters/MainCharacter.h"
#include "core/ItemID.h"
#include "engine/Color.h"

namespace mf {

class DmgItem {
public:
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kRise = 0.3f;
    static constexpr float kFadeOut = 0.2f;
    static constexpr float kRiseHeight = 80;  // overlay canvas units
    static constexpr float kGrownScale = 1.2f;

    ItemID id = ItemID::DmgItem;
    std::string text;
    // 0: a hit on a player unit, 1: a hit on an enemy, 2: a dodge (player) or critical (enemy).
    std::vector<Color> colors = {Color::FromRGBA32(0xFF, 0x5A, 0x5F), Color::white(),
                                 Color::FromRGBA32(0xFF, 0xD2, 0x3F)};
    int colorIndex = 0;
    // A number over one of the player's own units carries its side's mark (the shape of the
    // player's tier badge beside it), so the two sides' numbers differ in more than colour.
    bool ownSide = false;
    BattleVec3 offset{0, 2, 0};
    bool initialised = false;
    bool visible = false;
    bool showing = false;
    CharRef root;

    // The world point the number hangs from (the root's position plus the offset); kept where
    // it was when the root is gone.
    BattleVec3 anchor;
    // The text's place under the anchor (overlay canvas units), its alpha and scale.
    BattleVec3 textLocalPosition;
    float alpha = 0;
    float scale = 1;
    float age = 0;

    // Shows dmg (the character core passes the negative of the damage) over root.
    void Show(MainCharacter* root, int dmg, Direction hitDirection, bool isCrit, bool dodge);
    // Advances the timeline and follows the root; the number goes back to its pool at the end.
    void Update(float dt);
    void Kill();

    Color CurrentColor() const;

private:
    bool grow_ = false;
};

// The damage numbers of one battle: the battle scene's host owns it and sends every hit's number
// here; the renderer reads the live ones.
class DmgItemPool {
public:
    // An item taken from the pool (a new one when none is free); Show it next.
    DmgItem* Emit();
    void Update(float dt);
    void Clear();
    std::vector<const DmgItem*> Live() const;
    std::size_t LiveCount() const;

private:
    std::vector<std::unique_ptr<DmgItem>> items_;
};

}  // namespace mf

// The hero block both the hero screen and the level-up popup show: the large picture, the name
// and star rank, damage and hit points with the next level's gain, their backdrops (lit while
// an upgrade is at hand) and the level bar with its level-over-cap text.
#pragma once

#include "engine/Vec2.h"

namespace mf {

class GameObject;
class HeroPicture;
class UiElement;
class UiImage;
class UiText;
struct HeroView;

class HeroBlock {
public:
    UiElement* root = nullptr;
    UiElement* heroObj = nullptr;  // holds the picture
    HeroPicture* picture = nullptr;
    UiText* txtName = nullptr;
    UiImage* starRank = nullptr;
    UiImage *dmgBG = nullptr, *hpBG = nullptr;
    UiText *txtDmg = nullptr, *txtDmgPlus = nullptr, *txtHp = nullptr, *txtHpPlus = nullptr;
    UiImage *levelBar = nullptr, *levelFill = nullptr;
    UiText* txtLevel = nullptr;
    int stars = 0;
    float levelFillPart = 0;
    bool backdropsLit = false;
    // Seconds left of the upgrade burst behind the picture (the level-up's particles).
    float glow = 0;

    // Builds the block under `parent`, `width` wide and kHeight tall, at `pos` from its top
    // centre.
    static constexpr float kHeight = 300;
    void Build(GameObject& parent, float width, Vec2 pos);
    // Fills it from the view (the picture too).
    void Show(const HeroView& v);
    void SetBackdrops(bool lit);
    // Starts the burst; Tick runs it down in real time.
    void PlayUpgrade() { glow = 0.8f; }
    void Tick(float dt) { glow = glow > dt ? glow - dt : 0; }
};

}  // namespace mf

// The health bar over a battle character: a pooled bar item whose slider shows the hit points
// against those the character started with, in the colour of its side. It follows every change
// of the hit points, rises over an enlarged (merged) unit, and goes away when the unit dies or is
// merged into another. Presentation only: the renderer draws the live bar items.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "characters/BaseCharacterModule.h"
#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"
#include "engine/Color.h"

namespace mf {

class MainCharacter;

class CharacterHpBarItem {
public:
    ItemID id = ItemID::HpBar;
    // The slider's horizontal scale is the ratio shown (other axes 1).
    BattleVec3 sliderScale{1, 1, 1};
    Color sliderColor;
    // Blue and orange: apart for the common colour-vision deficiencies and in grey.
    Color playerColor = Color::FromRGBA32(0x2F, 0x6F, 0xE0);
    Color enemyColor = Color::FromRGBA32(0xFF, 0xB0, 0x20);
    // Relative to the character it belongs to.
    BattleVec3 localPosition{0, 1.6f, 0};
    const MainCharacter* owner = nullptr;
    bool active = false;

    // Colours the slider for that side.
    void SetData(CharacterSide side);
    void Kill();
};

// The bar items of one battle: the battle scene's host owns it and binds it to its world, whose
// characters' bars take their items from it; the renderer reads the live ones.
class CharacterHpBarPool {
public:
    // A fresh item (full slider, default colours), reusing a killed one when there is one.
    CharacterHpBarItem* Emit();
    void Clear();
    std::vector<const CharacterHpBarItem*> Live() const;
    std::size_t LiveCount() const;

private:
    std::vector<std::unique_ptr<CharacterHpBarItem>> items_;
};

class CharacterHpBar : public BaseCharacterModule {
public:
    CharacterHpBar();
    ~CharacterHpBar() override;

    // From the pool of the character's world; none when that world keeps no bars.
    CharacterHpBarItem* barItem = nullptr;
    // The hit points at initialisation, raised by any the character reaches above them.
    int maxHP = 0;
    BattleVec3 offset{0, 1.6f, 0};

    void Init() override;
    void OnDie() override;
    void Update(float deltaTime) override;
    // A merge took c off the board: when it is this character, its bar goes at once.
    void OnMerge(MainCharacter* c);

    // The ratio the slider shows (0 when the character started without hit points).
    float Ratio(int hp) const;

private:
    void OnHpChanged(int hp);
    void RemoveBar();
    void StopListening();

    std::shared_ptr<CharacterData> listenedData_;
};

}  // namespace mf

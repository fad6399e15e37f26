#pragma once

// One unit card of the card screen's melee and ranged tabs: the unit's picture, name, base hit
// points and attack, greyed out with the caption "Locked" until the player owns the unit.

#include "core/ItemID.h"
#include "engine/Component.h"

namespace mf {

class CharacterData;
class GameObject;
class UiImage;
class UiText;

class CardCellView : public Component {
public:
    UiImage* background = nullptr;
    UiImage* cardBackground = nullptr;
    UiImage* icon = nullptr;
    UiText* nameTxt = nullptr;
    UiText* hpTxt = nullptr;
    UiText* dmgTxt = nullptr;

    ItemID unit = ItemID::None;
    bool unlocked = false;

    // Makes a card under `parent` (the card screen's cell container).
    static CardCellView* Create(GameObject& parent, int index);
    void SetData(const CharacterData& data);
};

}  // namespace mf

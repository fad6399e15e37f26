// The card spin opened from the HUD: for one rewarded advertisement a highlight runs around
// eight unit cards, lap by lap faster, stops on a card drawn by fixed weights, and the unit it
// shows is placed on a free cell of the board (or waits for one on a bonus level).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemID.h"
#include "engine/Routine.h"
#include "ui/Popup.h"

namespace mf {

struct ItemRate {
    ItemID itemID = ItemID::None;
    float rate = 0;
};

class PopupSpinCard : public Popup {
public:
    static const std::vector<ItemRate> listSpinCard;
    struct Cell {
        ItemID spinCardID = ItemID::None;
        ItemID heroID = ItemID::None;
        float rate = 0;
        bool highlight = false;
        // What the card shows: the unit's name, attack and hit points.
        std::string name, atk, hp;
        UiElement* view = nullptr;
    };
    std::array<Cell, 8> cells;
    std::vector<ItemRate> newListSpinCard;
    UiButton* btnSpin = nullptr;
    bool IsSpin = false;
    ItemID lastWin = ItemID::None;

    // The unit a card of this weight shows for a draw r in 0..99.
    static ItemID UnitForWeight(int weight, int r);
    static ItemID RandomCardID();

    void Build() override;
    void OnShow() override;
    void OnSpin();
    // The spin turns or its advertisement plays: the back action must not close the popup.
    bool RefusesBack() const override { return IsSpin || adPlaying_; }
    // Places the unit won: a free melee or ranged cell, or the waiting list on a bonus level or
    // a full board.
    static void PlaceUnit(ItemID unit);

private:
    // Deals one card: the unit its weight shows this time, and that unit's texts.
    static void SetCard(Cell& cell, ItemID spinCardID, float rate);
    Routine RunSpin();

    bool adPlaying_ = false;
};

}  // namespace mf

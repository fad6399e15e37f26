#pragma once

// The collection: eight unit cards, each with a one-time coin reward that can be claimed once
// the player owns the unit. A card shows the unit's picture (a black silhouette until owned),
// its name, and either the claim button with the reward or the done marker.

#include <vector>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class CollectionManager;
class UiButton;
class UiImage;
class UiText;

class PopupCollection : public Popup {
public:
    // One card of the table.
    struct CollectionCellView {
        ItemID collectionID = ItemID::None;
        int reward = 0;
        bool isClaimed = false;
        bool owned = false;
        UiElement* root = nullptr;
        UiText* txtName = nullptr;
        UiText* txtTitle = nullptr;
        UiText* txtReward = nullptr;
        UiButton* btnClaim = nullptr;
        UiElement* rewardBlock = nullptr;
        UiElement* unlockObject = nullptr;
        UiImage* picture = nullptr;
    };

    explicit PopupCollection(CollectionManager& collection) : collection_(collection) {}

    std::vector<CollectionCellView> cells;

    void Build() override;
    void OnShow() override;
    // The claim button of a card.
    void OnClaim(ItemID id);

private:
    void SetData(CollectionCellView& cell);
    CollectionManager& collection_;
};

}  // namespace mf

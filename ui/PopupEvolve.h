// The evolution popup: the hero now and evolved side by side with their star ranks, what the
// evolution brings (EvolveUI), and the button that evolves it. It evolves only a hero at its
// level cap (UserHero::CanEvolve, the rule the hero screen's highlight and meter follow); below
// the cap it says which level to reach. Evolution spends nothing.
#pragma once

#include <optional>

#include "characters/UpgradeRequire.h"
#include "core/ItemID.h"
#include "ui/EvolveUI.h"
#include "ui/Popup.h"

namespace mf {

class HeroPicture;
class User;

class PopupEvolve : public Popup {
public:
    explicit PopupEvolve(User& user) : user_(user) {}

    ItemID heroID = ItemID::None;
    std::optional<UpgradeRequire> require;
    HeroPicture *oldPicture = nullptr, *newPicture = nullptr;
    UiImage *oldRank = nullptr, *newRank = nullptr;
    int oldStars = 0, newStars = 0;
    EvolveUI evolveUI;
    UiButton* btnEvolveNow = nullptr;
    bool evolveHighlighted = false;

    void Build() override;
    void OnShow() override;
    void SetData(ItemID id, std::optional<UpgradeRequire> requireData);
    void OnEvolveClick();

private:
    User& user_;
};

}  // namespace mf

// The card after an evolution: the hero first in its old skin, then (when the popup's show
// animation is done) in its new one with a burst, its new star rank, level over cap, damage and
// hit points, and "You evolved for" with the hero's name.
#pragma once

#include <string>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class HeroPicture;
class UiText;
class User;

class PopupEvovleDone : public Popup {
public:
    explicit PopupEvovleDone(User& user) : user_(user) {}

    ItemID heroID = ItemID::None;
    HeroPicture* picture = nullptr;
    UiImage* rank = nullptr;
    UiElement* infoObj = nullptr;
    UiText *txtLevel = nullptr, *txtDmg = nullptr, *txtHp = nullptr, *txtDescription = nullptr;
    UiButton* btnEvolveDone = nullptr;
    int stars = 0;
    bool newRankShown = false;
    float burst = 0;  // seconds left of the burst behind the picture

    void Build() override;
    void OnShow() override;
    void OnShowDone() override;
    void Update() override;
    void SetData(ItemID id, const std::string& description);
    void ShowNewRank();

private:
    User& user_;
};

}  // namespace mf

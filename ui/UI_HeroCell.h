// One hero of the hero screen's list: the hero's icon on a background and frame of its star,
// its stars (star + 1 of them up to star 4), its level, and the markers for locked, being
// viewed and an upgrade at hand. Pressing it selects the hero. It refreshes itself on the hero
// events while its screen is shown.
#pragma once

#include <functional>

#include "core/ItemID.h"

namespace mf {

class GameObject;
class UiButton;
class UiElement;
class UiImage;
class UiText;
class User;

class UI_HeroCell {
public:
    ItemID heroID = ItemID::None;
    std::function<void(ItemID)> OnSelected;
    bool showLock = true, showUsing = true, showUpgrade = true;
    int count = -1;

    UiButton* btnSelect = nullptr;  // "heroCell_<id>"
    UiImage* bg = nullptr;
    UiImage* icon = nullptr;
    UiImage* khung = nullptr;
    UiElement* lockObj = nullptr;
    UiElement* viewingObj = nullptr;
    UiElement* upgradeObj = nullptr;
    UiText* txtCount = nullptr;
    UiText* txtLevel = nullptr;
    UiImage* iconStar = nullptr;
    int starsOn = 0;

    explicit UI_HeroCell(User& user) : user_(user) {}
    ~UI_HeroCell();
    UI_HeroCell(const UI_HeroCell&) = delete;
    UI_HeroCell& operator=(const UI_HeroCell&) = delete;

    void Build(GameObject& parent, ItemID id, float x, float y, float w, float h);
    void SetData(ItemID id, std::function<void(ItemID)> onSelected, bool lock, bool usingMark,
                 bool upgrade, int countValue, bool showOnlyPart = false,
                 bool showPartProgress = false);
    void Refresh();
    void OnRefreshShowing(ItemID shown);
    // Drops the event listeners (the screen is hidden).
    void StopListening();

private:
    User& user_;
};

}  // namespace mf

#pragma once

// The shop, in two tabs: free coins for rewarded advertisements (at most five a day), and the
// six battle maps, three unlocked by level and three won in challenges, with their hit-point
// and damage bonuses; the player picks the map in use here. The advertisement limit runs on two
// countdowns: the day's (it resets the count) and the wait between two advertisements.

#include <vector>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class ShopManager;
class TimeSchedule;
class UiButton;
class UiImage;
class UiText;
class User;

class PopupShop : public Popup {
public:
    enum class PopupShopTab { ShopGold = 0, ShopMap = 1 };

    struct ShopAdsCellView {
        UiElement* root = nullptr;
        UiText* txtReward = nullptr;
        UiText* txtResetTime = nullptr;
        UiText* txtRemainToday = nullptr;
        UiImage* coin = nullptr;
        UiButton* btnClaim = nullptr;
        int reward = 0;
    };
    struct ShopMapCellView {
        UiElement* root = nullptr;
        UiImage* picture = nullptr;
        UiButton* btnSelect = nullptr;
        UiElement* selected = nullptr;
        UiText* txtName = nullptr;
        UiText* txtHp = nullptr;
        UiText* txtDmg = nullptr;
        UiText* txtLock = nullptr;
        UiText* txtFree = nullptr;
        ItemID mapID = ItemID::None;
        int dmgInc = 0;
        int hpInc = 0;
    };

    PopupShop(ShopManager& shop, User& user, TimeSchedule& schedule)
        : shop_(shop), user_(user), schedule_(schedule) {}

    UiButton* btnShopGold = nullptr;
    UiButton* btnShopMap = nullptr;
    ShopAdsCellView adsCell;
    std::vector<ShopMapCellView> mapCells;

    void Build() override;
    void OnShow() override;
    void Close() override;
    void Update() override;
    // Opens on a tab.
    void SetData(PopupShopTab tab);
    PopupShopTab tab() const { return tab_; }
    void SetTab(PopupShopTab tab);

    // The advertisement cell's claim, and the map cells' select buttons.
    void OnClaimAds();
    void OnSelectMap(ItemID mapID);
    // Redraws every map cell (the map in use changed).
    void RefreshMaps(ItemID = ItemID::None);

private:
    void SetAdsCell();
    void RefreshAdsCell();
    // Resets the count when the day's countdown has run out, then redraws the cell; raises the
    // shop notice when the button comes back on.
    void TickAds();
    void SetMapCell(ShopMapCellView& cell);
    PopupShopTab tab_ = PopupShopTab::ShopGold;
    ShopManager& shop_;
    User& user_;
    TimeSchedule& schedule_;
};

}  // namespace mf

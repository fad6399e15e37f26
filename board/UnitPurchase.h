#pragma once

// Buying first-tier units onto the player's half: the two buttons' prices (288, rising by 128
// with each coin purchase), the free cell a melee or ranged unit goes to, the advertisement
// alternative that grants two units, the units owed when an advertisement found no free cell,
// and the reward units waiting for a cell. The HUD shows the buttons and calls these.

#include <string>

#include "core/ItemID.h"

namespace mf {

struct GameContext;
class Slot;
class LevelStage;

class UnitPurchase {
public:
    static constexpr int kStartPrice = 288;
    static constexpr int kPriceStep = 128;
    static constexpr int kAdsGrant = 2;

    // What one buy button shows and does.
    struct Button {
        bool shown = true;
        ItemID unitIcon = ItemID::None;   // the unit on the button
        int price = 0;                    // charged by the coin purchase
        bool ads = false;                 // the button runs the advertisement purchase
        ItemID priceIcon = ItemID::Gold;  // Gold or Ads
        std::string priceText;            // "FREE" (ads), "Free" (0), else the short price
        bool extraShown = false;
    };

    // The units each button buys: the first tier of each merge chain.
    static ItemID meeleID();
    static ItemID rangeID();

    // The buttons as they stand now (the HUD's Refresh); hidden on a bonus level.
    static Button MeleeButton();
    static Button RangeButton();

    // Coin purchase; false when nothing was bought (too few coins, no stage).
    static bool OnBuyMeele();
    static bool OnBuyRange();
    // Advertisement purchase (two units on success).
    static void OnBuyAdsMeele();
    static void OnBuyAdsRange();
    // The button's own tap: the coin purchase, or the advertisement when coins are short.
    static void TapMeele();
    static void TapRange();
    // Places one unit; false when no cell was free (then an advertisement unit is owed).
    static bool ClaimMeele(ItemID meleeID);
    static bool ClaimRange(ItemID rangeID);

    // Free player-side cells of the current stage: any, the melee choice, the ranged choice.
    static Slot* GetAvailableSlot();
    static Slot* GetAvailableMeleeSlot();
    static Slot* GetAvailableRangeSlot();

private:
    static Button MakeButton(bool melee);
    static bool Buy(bool melee);
    static void BuyAds(bool melee);
    static bool Claim(ItemID id, bool melee);
    static LevelStage* Stage();
    // The running match's services (sounds, the advertisement, the notice a failed one opens).
    static GameContext& Services();
};

}  // namespace mf

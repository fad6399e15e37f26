// The battle scene's own scene object and its heads-up display: level caption, coin counter,
// progress strip, the buy buttons, Start, the buttons of the other screens (shown only for the
// screens this build has), and the battle start with the card skills that fire at its beginning.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/ItemID.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "ui/BaseScene.h"
#include "ui/BattleSpeed.h"
#include "ui/HudLayout.h"
#include "ui/PopupID.h"

namespace mf {

class CollectionManager;
class DailyRewardManager;
struct GameContext;
class UiButton;
class UiClipAnimator;
class UiElement;
class UiGroup;
class UiImage;
class UiText;

class GameScene : public BaseScene {
public:
    // The HUD plays its sounds and music through the context's audio.
    explicit GameScene(GameContext& context);
    ~GameScene() override;

    static GameScene* main() { return main_; }

    UiClipAnimator* anim = nullptr;
    UiGroup* btnGroup = nullptr;
    UiElement* btnGroupRoot = nullptr;
    UiElement* sceneOverlayCanvas = nullptr;

    UiButton* btnPlay = nullptr;
    Vec3 btnPlayTranform{0, -40, 0};
    Vec3 btnStartTf{0, -40, 0};
    UiButton *btnBuyMeele = nullptr, *btnBuyRange = nullptr;
    UiText *txtGoldMeele = nullptr, *txtGoldRange = nullptr;
    UiImage *iconMeele = nullptr, *iconRange = nullptr, *iconPiceMeele = nullptr,
            *iconPiceRange = nullptr;
    UiElement *extraMeele = nullptr, *extraRange = nullptr;

    UiText* txtLevel = nullptr;
    UiImage* iconGold = nullptr;
    UiText* txtGold = nullptr;
    UiImage* levelBg = nullptr;
    UiElement* noteBG = nullptr;
    std::vector<UiImage*> bgBall;
    std::vector<UiImage*> bossesIcon;

    UiButton *btnSetting = nullptr, *btnCard = nullptr, *btnCollection = nullptr,
             *btnShop = nullptr, *btnSpinCard = nullptr, *btnDailyReward = nullptr,
             *btnBoss = nullptr, *btnMayBay = nullptr, *btnCheat = nullptr;
    // Opens the hero screen (btnHero is the card screen's melee tab).
    UiButton* btnHeroes = nullptr;
    UiElement *noticeCard = nullptr, *noticeCollection = nullptr, *shopNotice = nullptr,
              *noticeBossMode = nullptr, *noticeDailyReward = nullptr, *blockTut = nullptr;
    // The battle speed switch (x1 / x2); it stays shown during the battle.
    UiButton* btnSpeed = nullptr;
    BattleSpeed speed;
    UiButton *conQuaRight = nullptr, *conQuaLeft = nullptr, *quaBox = nullptr;
    UiText *conQuaRightText = nullptr, *conQuaLeftText = nullptr;
    int randomIndex = 0, randomReward = 0, quaGold = 0;

    ItemID meeleID = ItemID::None, rangeID = ItemID::None;
    int meeleGold = 0, rangeGold = 0;
    Vec3 scale{0.9f, 0.9f, 0};
    float waitDuration = 1;
    bool isPlaying = false;
    static inline bool showedDailyReward = false;

    // The collection's store, for the collection button's notice (set by the scene's builder).
    const CollectionManager* collection = nullptr;

    // Coins already credited to the store whose icons are still flying: the counter shows the
    // store's coins less these and steps up as each icon lands.
    int coinsInFlight = 0;

    // Launches the player's unlocked card skills with their damage (the battle start).
    void PlayCardSkills();
    // A switch of the context's remote configuration (`fallback` until a fetch sets it).
    bool RemoteFlag(const std::string& key, bool fallback) const;

    // The reward calendar behind the daily button and its notice (the host's store; the button
    // stays hidden without one).
    void SetDailyRewards(DailyRewardManager* daily) { dailyRewards_ = daily; }
    DailyRewardManager* dailyRewards() const { return dailyRewards_; }

    // Builds the HUD's widgets under a canvas of the scene (called by the scene builder).
    void BuildHud();
    // Places the caption row, the strip, the screen buttons and the bottom row for the screen's
    // shape (HudLayout), and keeps what it left free for the board.
    void LayoutHud();
    // The layout for the current screen shape (a slot for every name of ScreenButtonOrder).
    static HudLayout::Result Layout();
    const HudLayout::Result& layout() const { return layout_; }
    // The names of the screen buttons in the order they take their slots.
    static const std::vector<std::string>& ScreenButtonOrder();
    // The screen buttons this HUD has, in that order.
    std::vector<UiElement*> ScreenButtons() const;

    void Start() override;
    void Init() override;
    void Refresh();
    void ResetColor();
    // Shows the match controller's progress strip: done, playing, next and boss markers.
    void ShowNotes();
    void OnStart();
    void OnItemChanged(ItemID id, int value);
    void OnGameStateChanged(GameState state);
    void OnPopupChanged(int) {}
    void ChangeMapShop(ItemID id);
    void OnNoticeCard();
    void OnNoticeCollection();
    void OnNoticeShop();
    // The daily button's notice: shown while a day of the calendar can be claimed.
    void OnNoticeDaily();
    void Update() override;
    void QuaBay();
    void QuaOnClick();
    void QuaBoxOnClick();
    // A gift has flown in this scene and is not paid yet (its coins divide into its parts).
    bool HasGift() const { return randomReward >= 2 && quaGold > 0; }
    // The gift was paid: it cannot be paid again, and its buttons and box go.
    void GiftPaid();
    void OnSetting();
    void OnCard();
    void OnShop();
    void OnSpinCard();
    void OnOpenCollection();
    void OnHeroes();
    void OnDailyReward();
    Routine checkInternetConnection(std::function<void(bool)> callback);

    // The coin counter's text now (the store's coins less those still flying).
    void ShowGold();
    // One flying coin of `amount` landed on the counter.
    void CoinArrived(int amount);
    // Canvas point of the coin icon (the coin flight's target).
    Vec2 CoinIconPoint() const;
    bool IsLevelBonus() const;

private:
    void ContinueStart();
    // The card screen's one opening by itself at shown level 5, and the airplane button.
    void OpenCardScreenOnce();
    void ShowMayBay();
    void OpenGift();
    void OpenScreen(PopupID id);
    void ShowScreenButton(UiButton* b, PopupID id, bool wanted);
    void PlaceScreenButtons();
    HudLayout::Result layout_;
    std::uint32_t placedMask_ = ~0u;
    void ApplyButtonState(UiButton* button, UiText* price, UiImage* priceIcon, UiImage* unitIcon,
                          UiElement* extra, bool melee);
    GameContext& context_;
    static inline GameScene* main_ = nullptr;
    DailyRewardManager* dailyRewards_ = nullptr;
    ItemID meleeIconId_ = ItemID::None, rangeIconId_ = ItemID::None;
    ItemID meleePriceIcon_ = ItemID::Gold, rangePriceIcon_ = ItemID::Gold;
};

}  // namespace mf

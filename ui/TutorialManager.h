// The scripted guidance of a new player: the first two levels (buying, moving and merging
// units), the first bonus level (the merge line) and the first visit to the challenge map (a map
// reward, the shop's map tab). A full-screen blocker on its own canvas above the popups dims and
// freezes the interface except the one element a step points at, an animated hand shows what to
// do, and each script waits for the player to do it. Completed steps live in the player store,
// so each script runs at most once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TutUI.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "player/DoiHinh.h"
#include "player/TutID.h"
#include "player/int2.h"
#include "ui/TutItem.h"

namespace mf {

class GameScene;
class GridCreator;
class ShopManager;
class UiButton;
class UiElement;
class UiImage;
class User;
struct GameContext;

const char* TutUIName(TutUI ui);

class TutorialManager : public Component {
public:
    static constexpr int SortingOrder = 1000;
    enum class HandAnim { None, Click, Drag, Line };

    // Lives on its own canvas of the battle scene; reports through the context's analytics and
    // reads the map rewards from the shop's store.
    TutorialManager(GameContext& context, const ShopManager& shop);
    ~TutorialManager() override;
    static TutorialManager* Instance() { return instance_; }

    // Tutorials switched off (the cheat panel): setting it stops every running script.
    static bool skipTut() { return skipTut_; }
    static void skipTut(bool v);

    Color dark{0, 0, 0, 0.72f}, transparent{0, 0, 0, 0}, white{1, 1, 1, 0.12f};

    TutID menuTut = TutID::None;
    TutID showingTutID = TutID::None;
    bool isClick = false, isChanged = false, stepDone = false;

    // Builds the blocker and the hand under the object's canvas.
    void Build();
    // The scene start: stops any script, then starts the one this match calls for.
    void Init();
    void ShowTut(TutID id);

    bool IsShowning() const { return isShowing_; }
    void IsShowning(bool v);
    void ShowHand(bool isShow, Vec2 canvasPoint);

    void OnClickTut();
    void OnClickTutUI(TutUI ui);
    void OnPopupChanged(int count);
    void OnClickMergeLine() { isClick = true; }
    void OnChangeDoiHinh() { isChanged = true; }
    void OnStart();

    void Update() override;

    // While a first-level script runs the buy and Start buttons are the tutorial's: the HUD's
    // refresh leaves their visibility alone.
    bool OwnsHudButtons() const { return ownsHud_; }

    // The step shown now (none between steps), the element it points at, the hand.
    std::optional<TutUI> step() const { return step_; }
    TutItem* target() const;
    bool handShown() const;
    Vec2 handPoint() const { return handPos_; }
    bool blockerShown() const;
    Color blockerColor() const { return blockColor_; }
    // The script running now (None when none is).
    TutID running() const { return running_; }

    // The second level's formation: the melee unit at (2, 2) and the ranged ones kept, or the
    // first unit that is not the basic melee unit at (0, 0); an entry without a unit is left out.
    static DoiHinh Level2Formation(const DoiHinh& old);
    // The challenge record whose map reward can be claimed now (won, unclaimed, a map the shop
    // knows), or -1: the map script only starts when it has a reward to point at.
    static int ClaimableMapChallenge(const GridCreator& grid, const ShopManager* shop,
                                     int playingLevelChallenge);

private:
    Routine RunLevel1();
    Routine RunLevel2();
    Routine RunMergeLine();
    Routine RunPopupMap();
    // The opening both battle scripts share: subscribes to the events they answer.
    void BeginBattleScript();
    // Takes the HUD, shows only the buy button `buyButton` (the step `buyUi`) and waits for its
    // tap, then walks the hand from the bought unit's cell `from` to `to` until the formation
    // changes. `hudOut` is the HUD afterwards, nullptr when it is missing (the script is over).
    Routine BuyAndDrag(UiButton* GameScene::*buyButton, TutUI buyUi, int2 from, int2 to,
                       GameScene** hudOut);
    // Shows Start with the hand on it.
    void PointAtPlay(GameScene& hud);
    // Shows one step and waits until it is done, or until its element is gone (a step whose
    // element is not shown is skipped at once). Returns through `done` whether it was done.
    Routine Step(TutUI ui, bool showHand, Color color, std::string_view anim, bool* done);
    void ShowStep(TutUI ui, bool showHand, Color color);
    void EndStep();
    void StopScripts();
    void PlayAnimTut(std::string_view name);
    void LayoutBlocker();
    // Canvas point of a board cell of the player, if the board has it.
    std::optional<Vec2> CellPoint(int x, int y) const;
    void HighlightCell(int x, int y, bool on);
    void MarkCompleted(TutID id);
    void HideBuyButtons();
    // The popup's close button is the map script's close step.
    TutItem* MarkFrontClose();

    const ShopManager* shop() const { return &shop_; }

    GameContext& context_;
    const ShopManager& shop_;
    static inline TutorialManager* instance_ = nullptr;
    static inline bool skipTut_ = false;

    bool isShowing_ = false;
    bool ownsHud_ = false;
    TutID running_ = TutID::None;
    std::optional<TutUI> step_;
    Ref<TutItem> targetRef_;
    bool handWanted_ = false;
    Vec2 handPos_{0, 0};
    // The drag and line animations run through these canvas points.
    std::vector<Vec2> handPath_;
    HandAnim anim_ = HandAnim::None;
    float animTime_ = 0;
    Color blockColor_{0, 0, 0, 0};

    UiElement* blockRoot_ = nullptr;
    UiImage* blocks_[4] = {nullptr, nullptr, nullptr, nullptr};
    UiImage* hand_ = nullptr;
};

}  // namespace mf

/*
 * Runs the tutorial as coroutine scripts over the battle scene. Init stops whatever was running,
 * chooses a script from the player's level, session and completed marks, and ShowTut starts it.
 * The script shows a step and waits on flags such as stepDone, which the handlers of game events
 * set. Meanwhile Update follows the step's target frame by frame, moving the hand and fitting the
 * four blocker panels around it. Completed marks are saved with the user, so Init does not choose
 * a finished script again.
 */
#include "ui/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "board/Slot.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "player/ShopManager.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IGameAnalytics.h"
#include "ui/BaseScene.h"
#include "ui/GameScene.h"
#include "ui/Loader.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/TutItem.h"
#include "ui/UiFactory.h"

namespace mf {

const char* TutUIName(TutUI ui) {
    switch (ui) {
        case TutUI::BtnBuyRange:
            return "BtnBuyRange";
        case TutUI::BtnBuyMeele:
            return "BtnBuyMeele";
        case TutUI::ChangeMeelePositon:
            return "ChangeMeelePositon";
        case TutUI::MergeMeele:
            return "MergeMeele";
        case TutUI::BtnStart:
            return "BtnStart";
        case TutUI::MergeLineUI:
            return "MergeLineUI";
        case TutUI::ClickBtnShop:
            return "ClickBtnShop";
        case TutUI::SelectMap:
            return "SelectMap";
        case TutUI::ReceiveMapReward:
            return "ReceiveMapReward";
        case TutUI::ClosePopupMap:
            return "ClosePopupMap";
    }
    return "?";
}

namespace {

void SetShown(UiElement* e, bool on) {
    if (e) e->gameObject().SetActive(on);
}

// Walks up the parents from go; an object counts as within itself.
bool IsWithin(const GameObject& go, const GameObject& root) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Steps on the board point at cells, not at an interface element.
bool PointsAtBoard(TutUI ui) {
    return ui == TutUI::ChangeMeelePositon || ui == TutUI::MergeLineUI;
}

constexpr float kHandSize = 64;
constexpr float kHalfWait = 0.5f;

}  // namespace

TutorialManager::TutorialManager(GameContext& context, const ShopManager& shop)
    : context_(context), shop_(shop) {
    instance_ = this;
}

TutorialManager::~TutorialManager() {
    // A newer manager may already have taken instance_; clearing it unchecked would drop that one.
    if (instance_ == this) instance_ = nullptr;
}

// Setting it stops a running script at once and hides the blocker and the hand. Clearing it starts
// nothing by itself; it lifts the bar that Init checks.
void TutorialManager::skipTut(bool v) {
    skipTut_ = v;
    if (v && instance_) {
        instance_->StopScripts();
        instance_->IsShowning(false);
        instance_->ShowHand(false, {0, 0});
    }
}

void TutorialManager::Build() {
    GameObject& root = gameObject();
    blockRoot_ = UiFactory::Stretch(root, "blockRaycast");
    // Four panels around the element a step points at: the element stays bright and takes the
    // touch, everything else on every canvas below is covered.
    for (UiImage*& b : blocks_) {
        b = UiFactory::Image(blockRoot_->gameObject(), "blockRaycast", {0, 0}, {0, 0}, {0, 0},
                             transparent);
        // With the pivot in the corner, LayoutBlocker can write rectangle edges straight into pos
        // and size.
        b->pivot = {0, 0};
        // The panels have to take touches even in steps that give them the transparent colour.
        b->raycastTarget = true;
    }
    hand_ = UiFactory::Image(root, "tutHand", {0, 0}, {0, 0}, {kHandSize, kHandSize},
                             Color(0, 0, 0, 0));
    // The fingertip is the element's pivot.
    hand_->pivot = {0.3f, 0.04f};
    hand_->painter = [this](DrawList& l, const UiRect& r) {
        const float w = r.w, h = r.h;
        const Color skin = HexColor(0xFFE0BD), line = HexColor(0x5A3825);
        // These fractions repeat the pivot, so the drawn tip lies on the point the hand is placed
        // at; change both together. At 64 units the tip is 19.2 right of and 2.56 below the
        // corner.
        const float tipX = r.x + w * 0.3f, tipY = r.y + h * 0.04f;
        if (anim_ == HandAnim::Click) {
            // A ring spreading from the fingertip while the finger presses.
            const float t = std::fmod(animTime_, 0.9f) / 0.9f;
            // t runs from 0 to 1 every 0.9 s, so the ring grows from radius 10 to 36 while its
            // alpha falls from 0.55 to 0. Halfway it has radius 23 and alpha 0.275.
            l.Circle({tipX, tipY}, 10 + 26 * t, Color(1, 1, 1, 0.55f * (1 - t)));
        }
        // Finger, then the palm below it, each outlined.
        l.RoundRect(tipX - w * 0.11f - 3, tipY - 3, w * 0.22f + 6, h * 0.55f + 6, w * 0.11f + 3,
                    line);
        l.RoundRect(r.x + w * 0.12f - 3, r.y + h * 0.4f - 3, w * 0.7f + 6, h * 0.58f + 6, 16, line);
        l.RoundRect(tipX - w * 0.11f, tipY, w * 0.22f, h * 0.55f, w * 0.11f, skin);
        l.RoundRect(r.x + w * 0.12f, r.y + h * 0.4f, w * 0.7f, h * 0.58f, 14, skin);
        // Three strokes at 0.44, 0.56 and 0.68 of the width, starting at the palm's top edge.
        for (int k = 0; k < 3; ++k)
            l.Rect(r.x + w * (0.44f + 0.12f * float(k)), r.y + h * 0.4f, 2, h * 0.16f, line);
    };
    SetShown(blockRoot_, false);
    SetShown(hand_, false);
}

// The routines stop first, so no script can go on while its step is being taken down. EndStep then
// tells the listeners of OnShowTutUI that the open step is over.
void TutorialManager::StopScripts() {
    StopAllRoutines();
    if (step_) EndStep();
    // Both level scripts light (2, 2); one stopped during its drag would leave the cell lit.
    HighlightCell(2, 2, false);
    running_ = TutID::None;
}

// Hiding also forgets showingTutID, and showing again does not restore it. The scripts hide the
// blocker between steps, so after the first time running_ and menuTut tell which script it is.
void TutorialManager::IsShowning(bool v) {
    isShowing_ = v;
    SetShown(blockRoot_, v);
    if (!v) showingTutID = TutID::None;
}

void TutorialManager::ShowHand(bool isShow, Vec2 canvasPoint) {
    handPos_ = canvasPoint;
    // Update combines this wish with what covers the screen, so a hand hidden behind a popup comes
    // back by itself when the popup closes.
    handWanted_ = isShow;
    if (hand_) {
        hand_->pos = canvasPoint;
        // Last among its siblings, the hand is drawn over the blocker panels, which share its
        // parent.
        hand_->transform().SetAsLastSibling();
        SetShown(hand_, isShow);
    }
}

bool TutorialManager::handShown() const {
    return hand_ && hand_->gameObject().activeInHierarchy();
}

bool TutorialManager::blockerShown() const {
    return blockRoot_ && blockRoot_->gameObject().activeInHierarchy();
}

void TutorialManager::Init() {
    StopScripts();
    IsShowning(false);
    ShowHand(false, {0, 0});
    ownsHud_ = false;
    if (skipTut_) return;
    if (!BaseScene::InBattleScene()) return;
    User& user = User::Instance();
    if (!user.userData) return;
    const int level = user.Item(ItemID::PlayingLevel);
    const GridCreator& grid = GridCreator::Instance();
    // Both level scripts need a session count of 0. Above 0, SplashScene marks the two as
    // completed during start-up.
    if (level == 1 && !user.IsCompletedTutID(TutID::Level2) && user.SessionCount() == 0) {
        ShowTut(TutID::Level2);
    } else if (level == 0 && !user.IsCompletedTutID(TutID::Level1) && user.SessionCount() == 0) {
        ShowTut(TutID::Level1);
    } else if (GameManager::isPlayLevelBonus && !grid.levelBonusDatas.empty() &&
               level == grid.levelBonusDatas.front().level &&
               !user.IsCompletedTutID(TutID::MergeLine)) {
        // The line is taught on the first listed bonus level alone.
        ShowTut(TutID::MergeLine);
    } else if (!GameManager::isPlayLevelBonus && !GameManager::isPlayingChallenge &&
               !user.IsCompletedTutID(TutID::PopupMap) && !user.IsInTutMap() &&
               PopupManager::HasTemplate(PopupID::PopupChallengeMode)) {
        // After the first challenge win, once a map reward waits in the challenge screen: the
        // script points at that reward and then at the map in the shop, so before there is one
        // it would wait for buttons that are not there.
        int first = -1;
        for (const auto& d : grid.levelChallengeDatas)
            if (first < 0 || d.level < first) first = d.level;
        // Levels below playingLevelChallenge count as won: with a lowest level of 1, a value of 1
        // means nothing is won yet and 2 means the first one is.
        const int won = user.Item(ItemID::playingLevelChallenge);
        if (first >= 0 && first < won && ClaimableMapChallenge(grid, shop(), won) >= 0) {
            // While this flag holds, Init does not choose the script, although it is not marked as
            // completed until its end.
            user.SetIsInTutMap(true);
            user.Save();
            ShowTut(TutID::PopupMap);
        }
    }
}

void TutorialManager::ShowTut(TutID id) {
    GameEvent::OnClickTutUI.Subscribe<&TutorialManager::OnClickTutUI>(this);
    // Set before the routine starts, because the script itself clears running_ when it ends.
    running_ = id;
    showingTutID = id;
    switch (id) {
        case TutID::Level1:
            StartRoutine(RunLevel1());
            break;
        case TutID::Level2:
            StartRoutine(RunLevel2());
            break;
        case TutID::MergeLine:
            StartRoutine(RunMergeLine());
            break;
        case TutID::PopupMap:
            StartRoutine(RunPopupMap());
            break;
        default:
            running_ = TutID::None;
            break;
    }
}

// Does nothing without user data or when the mark is already there, so calling it again causes no
// further save.
void TutorialManager::MarkCompleted(TutID id) {
    User& user = User::Instance();
    if (!user.userData || user.IsCompletedTutID(id)) return;
    user.SetCompletedTutID(id);
    user.Save();
}

void TutorialManager::ShowStep(TutUI ui, bool showHand, Color color) {
    // Cleared before the step becomes current, so a click that ended the step before cannot end
    // this one too.
    stepDone = false;
    step_ = ui;
    blockColor_ = color;
    for (UiImage* b : blocks_)
        if (b) b->color = color;
    TutItem* item = PointsAtBoard(ui) ? nullptr : TutItem::FindShown(ui);
    targetRef_ = item;
    // HandPoint reads the last layout, and the element may have been shown or moved during this
    // frame, so the layout runs first.
    if (Scene* s = SceneManager::active()) UiCanvas::LayoutScene(*s);
    // A board step has no item: the hand starts at the first point of handPath_, which the script
    // must fill beforehand. With an empty path it stays at its last position.
    if (item)
        ShowHand(showHand, item->HandPoint());
    else
        ShowHand(showHand, handPath_.empty() ? handPos_ : handPath_.front());
    LayoutBlocker();
    GameEvent::OnShowTutUI.Invoke(ui, showHand);
}

// Closes the step for the listeners too, repeating its id with false. It leaves stepDone alone,
// and it is harmless when no step is open.
void TutorialManager::EndStep() {
    if (step_) GameEvent::OnShowTutUI.Invoke(*step_, false);
    step_.reset();
    targetRef_ = nullptr;
    handPath_.clear();
    ShowHand(false, handPos_);
}

TutItem* TutorialManager::target() const {
    return targetRef_.Get();
}

// Runs one step to its end and reports through done, which must outlive the wait; the callers keep
// it as a local of their own coroutine. True means the step was completed. False means its element
// was not shown at the start, or went away during the wait, so a script moves on instead of
// waiting for a button nobody can press.
Routine TutorialManager::Step(TutUI ui, bool showHand, Color color, std::string_view anim,
                              bool* done) {
    *done = false;
    if (!PointsAtBoard(ui) && !TutItem::FindShown(ui)) {
        Log::Info("tutorial: step {} skipped, its element is not shown", TutUIName(ui));
        co_return;
    }
    ShowStep(ui, showHand, color);
    PlayAnimTut(anim);
    while (!stepDone) {
        if (!PointsAtBoard(ui)) {
            TutItem* t = target();
            if (!t || !t->Shown()) {
                Log::Info("tutorial: step {} ended, its element went away", TutUIName(ui));
                break;
            }
        }
        co_await NextFrame();
    }
    *done = stepDone;
    EndStep();
}

// Ends the current step without asking which it is. In the battle scripts the buy step is the one
// that waits on stepDone.
void TutorialManager::OnClickTut() {
    if (GameScene* g = GameScene::main()) SetShown(g->blockTut, false);
    ShowHand(false, handPos_);
    stepDone = true;
}

// Marked buttons send their clicks whether or not a step is open, so a click counts only if it
// matches the current step while the tutorial is showing. Pressing the shop button during the
// reward step, for example, changes nothing.
void TutorialManager::OnClickTutUI(TutUI ui) {
    // The buy buttons finish their step when the unit is bought (OnClickTut), not when an
    // advertisement is offered.
    if (!isShowing_ || !step_ || *step_ != ui || ui == TutUI::BtnBuyRange ||
        ui == TutUI::BtnBuyMeele)
        return;
    ShowHand(false, handPos_);
    stepDone = true;
}

void TutorialManager::OnPopupChanged(int) {
    // Update keeps the hand and the blocker off while a popup covers what they point at.
}

void TutorialManager::OnStart() {
    ShowHand(false, {0, 0});
    // RunLevel2 reveals the play button in the same stretch in which it ends, so by the time the
    // battle starts running_ and showingTutID are already None. menuTut is what still names the
    // script then.
    if (running_ == TutID::Level2 || showingTutID == TutID::Level2 || menuTut == TutID::Level2) {
        MarkCompleted(TutID::Level2);
        if (context_.analytics) context_.analytics->TutorialComplete();
    }
    // Cleared so that the next battle start does not report the tutorial as complete again.
    menuTut = TutID::None;
}

void TutorialManager::PlayAnimTut(std::string_view name) {
    // The hand's loops: "click" (a tap), "meger" (a drag), "meger2" (a line drawn).
    anim_ = name == "click"    ? HandAnim::Click
            : name == "meger"  ? HandAnim::Drag
            : name == "meger2" ? HandAnim::Line
                               : HandAnim::None;
    // A fresh clock starts the tap or the path from its beginning.
    animTime_ = 0;
}

// Goes from the slot's world position through the camera to the screen and then to canvas units.
// Without a game manager, a camera or a player slot at that position there is no point, and the
// callers leave the cell out of their path.
std::optional<Vec2> TutorialManager::CellPoint(int x, int y) const {
    GameManager* gm = GameManager::main();
    if (!gm) return std::nullopt;
    Camera* cam = gm->mainCamera ? gm->mainCamera : Camera::main();
    if (!cam) return std::nullopt;
    for (Slot* s : gm->Slots())
        if (s->side() == CharacterSide::Player && s->position() == int2(x, y)) {
            BattleVec3 w = s->WorldPosition();
            Vec3 p = cam->WorldToScreenPoint({w.x, w.y, 0});
            return UiInput::ScreenToCanvas({p.x, p.y});
        }
    return std::nullopt;
}

// Does nothing without a game manager, so StopScripts may call it when no board exists.
void TutorialManager::HighlightCell(int x, int y, bool on) {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    for (Slot* s : gm->Slots())
        if (s->side() == CharacterSide::Player && s->position() == int2(x, y)) s->Highlight(on);
}

void TutorialManager::HideBuyButtons() {
    if (GameScene* g = GameScene::main()) {
        SetShown(g->btnBuyMeele, false);
        SetShown(g->btnBuyRange, false);
    }
}

// Fits the panels around the target's rectangle. On a canvas of 1080 by 1920 with a target at
// (100, 200) sized 300 by 50, the upper panel is 200 high, the lower one starts at 250 and is 1670
// high, the left one is 100 wide and the right one starts at 400 and is 680 wide.
void TutorialManager::LayoutBlocker() {
    const Vec2 c = UiCanvas::CanvasSize();
    TutItem* t = target();
    UiRect hole{0, 0, 0, 0};
    if (t && t->Shown()) hole = t->Rect();
    auto place = [](UiImage* b, float x, float y, float w, float h) {
        if (!b) return;
        b->pos = {x, y};
        b->size = {std::max(0.0f, w), std::max(0.0f, h)};
    };
    // With no target to spare, as in a board step, the first panel covers the whole canvas and the
    // others shrink to nothing.
    if (hole.w <= 0 || hole.h <= 0) {
        place(blocks_[0], 0, 0, c.x, c.y);
        for (int k = 1; k < 4; ++k) place(blocks_[k], 0, 0, 0, 0);
        return;
    }
    // The edges are clamped for a target partly off the canvas: from x = -20 with width 100, the
    // left panel gets width 0 and the opening ends at 80.
    const float x0 = std::clamp(hole.x, 0.0f, c.x), y0 = std::clamp(hole.y, 0.0f, c.y);
    const float x1 = std::clamp(hole.x + hole.w, 0.0f, c.x),
                y1 = std::clamp(hole.y + hole.h, 0.0f, c.y);
    place(blocks_[0], 0, 0, c.x, y0);              // above
    place(blocks_[1], 0, y1, c.x, c.y - y1);       // below
    place(blocks_[2], 0, y0, x0, y1 - y0);         // left
    place(blocks_[3], x1, y0, c.x - x1, y1 - y0);  // right
}

void TutorialManager::Update() {
    animTime_ += float(Time::deltaTime());
    // A popup over what a step points at (a new hero after a merge): the blocker and the hand
    // step aside until it closes.
    PopupManager* pm = PopupManager::Instance();
    TutItem* t = target();
    // The element may move (a popup growing into place): follow this frame's layout.
    if (t)
        if (Scene* s = SceneManager::active()) UiCanvas::LayoutScene(*s);
    const bool popupOpen = pm && pm->hasPopup();
    const bool targetInPopup = t && pm && IsWithin(t->gameObject(), pm->gameObject());
    // The loading overlay hides the whole scene until the match is ready.
    const bool loading =
        SceneManager::isLoading() || (Loader::Instance() && Loader::Instance()->loading());
    // A target inside the popup, such as its close button, keeps the hand and blocker on. A board
    // step has no target, so an open popup covers it.
    const bool covered = loading || (popupOpen && !targetInPopup);
    SetShown(blockRoot_, isShowing_ && !covered);
    // When the target cannot be pressed the last point is kept, so the hand does not jump.
    if (t && t->Shown()) handPos_ = t->HandPoint();
    Vec2 at = handPos_;
    if (!handPath_.empty() && (anim_ == HandAnim::Drag || anim_ == HandAnim::Line)) {
        // Along the path, then a short rest at its end.
        const float legs = float(handPath_.size() - 1);
        // Each leg takes 0.9 s and the rest 0.6 s. Two points give one leg and a period of 1.5 s;
        // four points give three legs and 3.3 s, and after 1.35 s u is 1.5, halfway between the
        // second and third point.
        const float period = 0.9f * std::max(1.0f, legs) + 0.6f;
        const float u = std::min(1.0f, std::fmod(animTime_, period) / (period - 0.6f)) * legs;
        // During the rest u equals legs, so k is the last index and a and b are the same point;
        // the two limits keep the index inside the path. A path of one point holds the hand still
        // in the same way.
        const size_t k = std::min(size_t(u), handPath_.size() - 1);
        const Vec2 a = handPath_[k], b = handPath_[std::min(k + 1, handPath_.size() - 1)];
        const float f = u - float(k);
        at = a + (b - a) * f;
    }
    if (hand_) {
        float press = 1;
        // Only the positive half of the sine shrinks the hand, down to 0.88; in the other half it
        // keeps full size. One cycle lasts about 0.9 s, close to the ring's period.
        if (anim_ == HandAnim::Click) press = 1 - 0.12f * std::max(0.0f, std::sin(animTime_ * 7));
        hand_->pos = at;
        hand_->transform().SetLocalScale({press, press, 1});
        SetShown(hand_, handWanted_ && !covered);
    }
    if (isShowing_) LayoutBlocker();
}

// Builds the board on which the second tutorial's merge works: a basic melee unit waits at (2, 2),
// and (2, 0) stays free for the bought one. An old formation with one Danh_Xa_1 becomes Danh_Gan_1
// at (2, 2) and Danh_Xa_1 at (0, 0) and (4, 0), however many it had; other units are dropped. The
// ids and slots are parallel lists, so each id is pushed together with its slot.
DoiHinh TutorialManager::Level2Formation(const DoiHinh& old) {
    DoiHinh out;
    const auto& ids = old.quanIDs;
    const bool hasRange = std::find(ids.begin(), ids.end(), ItemID::Danh_Xa_1) != ids.end();
    out.quanIDs.push_back(ItemID::Danh_Gan_1);
    out.quanSlots.push_back(int2(2, 2));
    if (hasRange) {
        out.quanIDs.push_back(ItemID::Danh_Xa_1);
        out.quanSlots.push_back(int2(0, 0));
        out.quanIDs.push_back(ItemID::Danh_Xa_1);
        out.quanSlots.push_back(int2(4, 0));
        return out;
    }
    // The first other unit; a formation of basic melee units only has none, and no empty entry
    // takes its place.
    for (ItemID id : ids)
        if (id != ItemID::Danh_Gan_1 && id != ItemID::None) {
            out.quanIDs.push_back(id);
            out.quanSlots.push_back(int2(0, 0));
            break;
        }
    return out;
}

// Returns the lowest won challenge level whose map reward is known to the shop and not yet
// claimed, or -1 if there is none or the shop is not ready. With playingLevelChallenge at 5, maps
// at levels 2, 4 and 7, and level 2 claimed, the answer is 4.
int TutorialManager::ClaimableMapChallenge(const GridCreator& grid, const ShopManager* shop,
                                           int playingLevelChallenge) {
    if (!shop || !shop->ready()) return -1;
    int best = -1;
    for (const LevelChallengeData& d : grid.levelChallengeDatas) {
        if (d.level >= playingLevelChallenge || d.mapReward == ItemID::None) continue;
        if (!shop->MapRow(d.mapReward) || !shop->GetMap(d.mapReward)) continue;
        if (GridCreator::GetUserClaimChallengeReward(d.level)) continue;
        if (best < 0 || d.level < best) best = d.level;
    }
    return best;
}

// Marks the close button of the front popup for the next ClosePopupMap step. It returns nullptr
// when no popup is open or its button cannot be pressed, which ends the closing loop in
// RunPopupMap.
TutItem* TutorialManager::MarkFrontClose() {
    PopupManager* pm = PopupManager::Instance();
    if (!pm || !pm->hasPopup()) return nullptr;
    Popup* front = pm->GetPopup(pm->showingPopup());
    if (!front || !front->btnClose || !front->btnClose->CanClick()) return nullptr;
    return TutItem::Attach(*front->btnClose, TutUI::ClosePopupMap);
}

// ---- the scripts ----

void TutorialManager::BeginBattleScript() {
    IsShowning(true);
    isChanged = stepDone = false;
    GameEvent::OnPopupChanged.Subscribe<&TutorialManager::OnPopupChanged>(this);
    GameEvent::OnClickTut.Subscribe<&TutorialManager::OnClickTut>(this);
    GameEvent::OnStartGame.Subscribe<&TutorialManager::OnStart>(this);
}

// The part both level scripts share: buy a unit, then drag it from one cell to another. The member
// pointer selects the buy button. hudOut is filled only at the very end, so a caller that finds
// nullptr knows the HUD was missing and must stop; the blocker and running_ are already reset by
// then.
Routine TutorialManager::BuyAndDrag(UiButton* GameScene::*buyButton, TutUI buyUi, int2 from,
                                    int2 to, GameScene** hudOut) {
    *hudOut = nullptr;
    // The match controller's start sequence sets the HUD up after the scene start.
    co_await NextFrame();
    GameScene* hud = GameScene::main();
    UiButton* buy = hud ? hud->*buyButton : nullptr;
    if (!buy || !hud->btnPlay) {
        Log::Error("tutorial: the battle HUD is missing");
        IsShowning(false);
        running_ = TutID::None;
        co_return;
    }
    ownsHud_ = true;
    TutItem::Attach(*buy, buyUi);
    TutItem::Attach(*hud->btnPlay, TutUI::BtnStart);
    // Hidden until PointAtPlay, so the battle cannot be started from this button before the unit
    // is moved.
    SetShown(hud->btnPlay, false);
    SetShown(hud->btnBuyMeele, buy == hud->btnBuyMeele);
    SetShown(hud->btnBuyRange, buy == hud->btnBuyRange);
    SetShown(hud->blockTut, true);
    bool done = false;
    co_await Step(buyUi, true, transparent, "click", &done);

    // No second unit can be bought with these buttons while the first is being dragged.
    HideBuyButtons();
    IsShowning(true);
    co_await Wait(kHalfWait);

    // The bought unit goes from `from` to the cell that is lit.
    HighlightCell(to.x, to.y, true);
    // Cleared and subscribed only after the purchase and the pause, so a formation change before
    // this point is not taken for the drag.
    isChanged = false;
    GameEvent::OnDoiHinhChanged.Subscribe<&TutorialManager::OnChangeDoiHinh>(this);
    handPath_.clear();
    for (auto cell : {from, to})
        if (auto p = CellPoint(cell.x, cell.y)) handPath_.push_back(*p);
    // ShowStep rather than Step, because the drag ends with isChanged and not with stepDone; the
    // loop below does the waiting, and EndStep must follow by hand.
    ShowStep(TutUI::ChangeMeelePositon, true, white);
    PlayAnimTut("meger");
    while (!isChanged) co_await NextFrame();
    EndStep();
    *hudOut = hud;
}

void TutorialManager::PointAtPlay(GameScene& hud) {
    PlayAnimTut("click");
    SetShown(hud.btnPlay, true);
    // The button was inactive until now, so its centre is read after a new layout.
    if (Scene* s = SceneManager::active()) UiCanvas::LayoutScene(*s);
    ShowHand(true, hud.btnPlay->CanvasCenter());
}

Routine TutorialManager::RunLevel1() {
    BeginBattleScript();
    if (context_.analytics) context_.analytics->TutorialBegin();
    // Buy a ranged unit (it lands at (0, 0)) and move it to the front row.
    GameScene* hud = nullptr;
    co_await BuyAndDrag(&GameScene::btnBuyRange, TutUI::BtnBuyRange, int2(0, 0), int2(2, 2), &hud);
    if (!hud) co_return;

    HighlightCell(2, 2, false);
    IsShowning(false);
    co_await Wait(kHalfWait);

    PointAtPlay(*hud);
    // Only the blocker goes: the hand stays on the play button, and OnStart hides it.
    IsShowning(false);
    MarkCompleted(TutID::Level1);
    running_ = TutID::None;
}

Routine TutorialManager::RunLevel2() {
    BeginBattleScript();
    // Outlives running_, so OnStart can still recognise this tutorial after the script has ended.
    menuTut = TutID::Level2;
    // Before the match controller's start sequence, which spawns the rewritten formation.
    User& user = User::Instance();
    user.doiHinh() = Level2Formation(user.doiHinh());
    user.MarkChanged();
    user.Save();
    // Buy a melee unit (it lands at (2, 0)) and drag it onto its equal at (2, 2).
    GameScene* hud = nullptr;
    co_await BuyAndDrag(&GameScene::btnBuyMeele, TutUI::BtnBuyMeele, int2(2, 0), int2(2, 2), &hud);
    if (!hud) co_return;

    IsShowning(false);
    HighlightCell(2, 2, false);
    HideBuyButtons();
    co_await Wait(kHalfWait);

    PointAtPlay(*hud);
    // Level2 is completed when the battle starts (OnStart).
    IsShowning(false);
    running_ = TutID::None;
}

Routine TutorialManager::RunMergeLine() {
    IsShowning(true);
    isClick = false;
    co_await NextFrame();
    GameEvent::OnClickMergeline.Subscribe<&TutorialManager::OnClickMergeLine>(this);
    // The line runs through the units of the bonus board, left to right.
    handPath_.clear();
    if (GameManager* gm = GameManager::main()) {
        std::vector<Slot*> cells;
        for (Slot* s : gm->Slots())
            if (s->side() == CharacterSide::Player && s->content()) cells.push_back(s);
        // Sorted by row and then by column, so the hand sweeps the board in reading order instead
        // of the order of Slots(). Units at (3, 0), (0, 1) and (1, 0) give the path (1, 0), (3,
        // 0), (0, 1).
        std::sort(cells.begin(), cells.end(), [](Slot* a, Slot* b) {
            return a->position().y != b->position().y ? a->position().y < b->position().y
                                                      : a->position().x < b->position().x;
        });
        for (Slot* s : cells)
            if (auto p = CellPoint(s->position().x, s->position().y)) handPath_.push_back(*p);
    }
    ShowStep(TutUI::MergeLineUI, true, white);
    PlayAnimTut("meger2");
    while (!isClick) co_await NextFrame();
    EndStep();
    IsShowning(false);
    MarkCompleted(TutID::MergeLine);
    running_ = TutID::None;
}

// Leads from the challenge screen's map reward through the shop to the map's select button. The
// buttons are marked as their screens open; if a screen does not open, Step finds no marker that
// is shown and skips, and the script still reaches its end.
Routine TutorialManager::RunPopupMap() {
    IsShowning(true);
    stepDone = false;
    co_await NextFrame();
    PopupManager* pm = PopupManager::Instance();
    const int rewardLevel = ClaimableMapChallenge(
        GridCreator::Instance(), shop(), User::Instance().Item(ItemID::playingLevelChallenge));
    if (pm) pm->OpenPopup(PopupID::PopupChallengeMode);
    // The popup gets a frame before its cells and buttons are read.
    co_await NextFrame();
    auto* challenge =
        pm ? dynamic_cast<PopupChallengeMode*>(pm->GetPopup(PopupID::PopupChallengeMode)) : nullptr;
    if (challenge && challenge->IsShown()) {
        // The carousel opens on the first unclaimed reward: turn it to the map.
        for (size_t i = 0; i < challenge->cells.size(); ++i)
            if (challenge->cells[i].level == rewardLevel) challenge->OnSelect(int(i));
        if (challenge->btnReward) TutItem::Attach(*challenge->btnReward, TutUI::ReceiveMapReward);
    }
    bool done = false;
    co_await Step(TutUI::ReceiveMapReward, true, dark, "click", &done);

    // Close what the reward opened (the new map), then the challenge screen.
    for (int k = 0; k < 3; ++k) {
        // Between steps there is no target, and a blocker left on would cover the whole canvas, so
        // it is lifted for the pause.
        IsShowning(false);
        co_await Wait(kHalfWait);
        // With the new map's popup above the challenge screen, two passes close them and the third
        // finds nothing and leaves.
        if (!MarkFrontClose()) break;
        IsShowning(true);
        co_await Step(TutUI::ClosePopupMap, true, dark, "click", &done);
        // The popup went away without a click on its marked button, so the script stops closing
        // and goes on to the shop.
        if (!done) break;
    }

    IsShowning(false);
    co_await Wait(kHalfWait);
    if (GameScene* hud = GameScene::main(); hud && hud->btnShop)
        TutItem::Attach(*hud->btnShop, TutUI::ClickBtnShop);
    IsShowning(true);
    co_await Step(TutUI::ClickBtnShop, true, dark, "click", &done);

    IsShowning(false);
    co_await Wait(kHalfWait);
    auto* shopPopup = pm ? dynamic_cast<PopupShop*>(pm->GetPopup(PopupID::PopupShop)) : nullptr;
    if (shopPopup && shopPopup->IsShown()) {
        // Step looks for a marker that is shown, so the tab with the map cells has to be open
        // before it runs.
        shopPopup->SetTab(PopupShop::PopupShopTab::ShopMap);
        for (PopupShop::ShopMapCellView& c : shopPopup->mapCells)
            if (c.mapID == ItemID::shop_map_1 && c.btnSelect)
                TutItem::Attach(*c.btnSelect, TutUI::SelectMap);
    }
    IsShowning(true);
    co_await Step(TutUI::SelectMap, true, dark, "click", &done);
    IsShowning(false);
    // Marked whether the steps were clicked through or skipped, so Init does not choose this
    // script again.
    MarkCompleted(TutID::PopupMap);
    running_ = TutID::None;
}

}  // namespace mf

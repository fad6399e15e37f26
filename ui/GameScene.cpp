#include "ui/GameScene.h"
#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "player/UserData.h"
#include "player/UserSkill.h"

#include "board/BoardView.h"
#include "board/GridCreator.h"
#include "player/CollectionManager.h"
#include "player/PlayerCatalog.h"
#include "ui/PopupShop.h"

#include <algorithm>
#include <cmath>

#include "board/GameManager.h"
#include "board/UnitPurchase.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiClipAnimator.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/DailyRewardManager.h"
#include "player/TutID.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAudio.h"
#include "services/IConnectionProbe.h"
#include "services/RemoteConfig.h"
#include "services/ThisPlatform.h"
#include "ui/ConQua.h"
#include "ui/MayBay.h"
#include "ui/MenuScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/TutorialManager.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
bool HasUser() {
    return User::Instance().userData != nullptr;
}
int PlayingLevel() {
    return HasUser() ? User::Instance().Item(ItemID::PlayingLevel) : 0;
}
bool TutDone(TutID id) {
    return HasUser() && User::Instance().IsCompletedTutID(id);
}
void SetShown(UiElement* e, bool on) {
    if (e) e->gameObject().SetActive(on);
}
// First sizes of the top band's pieces, in canvas units (LayoutHud places them for the screen).
constexpr float kTopRowY = 8, kTopRowH = 48;
constexpr float kStripY = 60, kStripH = 34, kNoteSize = 24, kPlayingNoteSize = 30;
}  // namespace

GameScene::GameScene(GameContext& context) : speed(Prefs::main()), context_(context) {
    sceneName = SceneName::GameScene;
    main_ = this;
}

GameScene::~GameScene() {
    if (main_ == this) main_ = nullptr;
}

bool GameScene::RemoteFlag(const std::string& key, bool fallback) const {
    return context_.remote->GetBooleanValue(key, fallback);
}

bool GameScene::IsLevelBonus() const {
    GameManager* gm = GameManager::main();
    return gm && gm->isLevelBonus;
}

void GameScene::BuildHud() {
    GameObject& root = gameObject();
    auto* canvas = root.GetComponent<UiCanvas>();
    if (!canvas) canvas = root.AddComponent<UiCanvas>();
    canvas->sortingOrder = 0;

    // Battle overlay (damage numbers draw over the world, under the HUD).
    sceneOverlayCanvas = UiFactory::Stretch(root, "sceneOverlayCanvas");
    sceneOverlayCanvas->gameObject().SetActive(false);

    // Top: coins at the left, the level caption in the middle, settings at the right; below
    // them the progress strip (LayoutHud places them, and the board is framed below them).
    UiImage* goldBg = UiFactory::Image(root, "goldBG", {0, 0}, {12, kTopRowY}, {150, kTopRowH},
                                       Color(0, 0, 0, 0.45f), kTopRowH / 2);
    iconGold = UiFactory::Image(goldBg->gameObject(), "iconGold", {0, 0.5f}, {4, 0}, {40, 40},
                                Color(0, 0, 0, 0));
    iconGold->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Gold, r); };
    txtGold = UiFactory::Text(goldBg->gameObject(), "txtGold", "0", {0, 0.5f}, {54, 0}, {90, 48},
                              29, UiPalette::Gold);
    txtGold->align = TextAlign::Left;
    txtGold->outline = true;
    txtGold->fitWidth = true;  // a narrow screen's pill is too short for "12.35M" at full size

    levelBg = UiFactory::Image(root, "levelBg", {0.5f, 0}, {0, kTopRowY}, {190, kTopRowH},
                               Color(0, 0, 0, 0.45f), kTopRowH / 2);
    txtLevel = UiFactory::Text(levelBg->gameObject(), "txtLevel", "LEVEL 1", {0.5f, 0.5f}, {0, 0},
                               {186, kTopRowH - 4}, 29);
    txtLevel->outline = true;
    txtLevel->fitWidth = true;  // "Level Bonus" on a narrow screen's pill

    noteBG = UiFactory::Group(root, "noteBG", {0.5f, 0}, {0, kStripY}, {300, kStripH});
    for (int k = 0; k < 7; ++k) {
        UiImage* ball = UiFactory::Image(noteBG->gameObject(), "bgBall" + std::to_string(k),
                                         {0.5f, 0.5f}, {float(k - 3) * 30.0f, 0},
                                         {kNoteSize, kNoteSize}, HexColor(0x5C677D), kNoteSize / 2);
        ball->outline = Color(0, 0, 0, 0.6f);
        ball->outlineWidth = 2;
        bgBall.push_back(ball);
        UiImage* boss = UiFactory::Image(ball->gameObject(), "bossIcon", {0.5f, 0.5f}, {0, 0},
                                         {kPlayingNoteSize, kPlayingNoteSize}, Color(0, 0, 0, 0));
        boss->gameObject().SetActive(false);
        bossesIcon.push_back(boss);
    }

    // The speed switch beside the settings button (placed by LayoutHud), outside the group a
    // battle hides: the player may switch while the battle runs.
    btnSpeed = UiFactory::Button(root, "btnSpeed", "x1", {1, 0}, {-76, kTopRowY}, {60, kTopRowH},
                                 UiPalette::Blue, 26);

    // Everything a battle hides.
    btnGroupRoot = UiFactory::Stretch(root, "btnGroup");
    btnGroup = btnGroupRoot->gameObject().AddComponent<UiGroup>();
    GameObject& g = btnGroupRoot->gameObject();

    btnSetting = UiFactory::Button(g, "btnSetting", "||", {1, 0}, {-12, kTopRowY},
                                   {kTopRowH, kTopRowH}, UiPalette::Grey, 26);
    // Screen buttons: LayoutHud gives each shown one a slot (rows in the top band on a phone,
    // columns beside the board on a tablet); only those whose screens this build has are shown.
    auto side = [&](const std::string& name, const std::string& label, Color c) {
        return UiFactory::Button(g, name, label, {0, 0}, {0, 0}, {56, 48}, c, 14);
    };
    btnCard = side("btnCard", "CARDS", UiPalette::Blue);
    btnShop = side("btnShop", "SHOP", UiPalette::Blue);
    btnCollection = side("btnCollection", "BOOK", UiPalette::Blue);
    btnDailyReward = side("btnDailyReward", "DAILY", UiPalette::Header);
    btnSpinCard = side("btnSpinCard", "SPIN", UiPalette::Header);
    btnBoss = side("btnBoss", "BOSS", UiPalette::Red);
    btnMayBay = side("btnMayBay", "GIFT", UiPalette::Green);
    btnCheat = side("btnCheat", "CHEAT", UiPalette::Grey);
    btnHeroes = side("btnHeroes", "HEROES", UiPalette::Green);
    if (UiText* label = UiFactory::LabelOf(*btnHeroes)) label->fontSize = 12;  // six letters
    // A notice is a red dot on the button's top-right corner, clear of its caption.
    auto notice = [](UiButton* b, const std::string& n) {
        UiImage* dot =
            UiFactory::Image(b->gameObject(), n, {1, 0}, {6, -6}, {16, 16}, UiPalette::Red, 8);
        dot->outline = Color(1, 1, 1, 0.9f);
        dot->outlineWidth = 2;
        dot->gameObject().SetActive(false);
        return dot;
    };
    noticeCard = notice(btnCard, "noticeCard");
    noticeCollection = notice(btnCollection, "noticeCollection");
    shopNotice = notice(btnShop, "shopNotice");
    noticeBossMode = notice(btnBoss, "noticeBossMode");
    noticeDailyReward = notice(btnDailyReward, "noticeDailyReward");

    btnPlay = UiFactory::Button(g, "btnPlay", "START", {0.5f, 1}, {0, -24}, {180, 104},
                                UiPalette::Green, 40);
    auto buy = [&](const std::string& name, float ax, UiImage*& unit, UiImage*& priceIcon,
                   UiText*& price, UiElement*& extra, bool melee) {
        UiButton* b = UiFactory::Button(g, name, "", {ax, 1}, {0, -24}, {146, 110},
                                        melee ? HexColor(0xC8553D) : HexColor(0x2A9D8F), 24);
        unit = UiFactory::Image(b->gameObject(), melee ? "iconMeele" : "iconRange", {0.5f, 0.36f},
                                {0, 0}, {58, 58}, Color(0, 0, 0, 0));
        unit->pivot = {0.5f, 0.5f};
        priceIcon = UiFactory::Image(b->gameObject(), melee ? "iconPiceMeele" : "iconPiceRange",
                                     {0, 0.8f}, {12, 0}, {28, 28}, Color(0, 0, 0, 0));
        price = UiFactory::Text(b->gameObject(), melee ? "txtGoldMeele" : "txtGoldRange", "288",
                                {0, 0.8f}, {44, 0}, {96, 30}, 24, UiPalette::White);
        price->align = TextAlign::Left;
        price->outline = true;
        price->fitWidth = true;  // five-digit prices on a long phone's narrow buttons
        // The advertisement's "x2" sits on the button's top edge, clear of the unit icon and
        // its tier badge.
        extra = UiFactory::Image(b->gameObject(), melee ? "extraMeele" : "extraRange", {1, 0},
                                 {-4, -16}, {50, 26}, UiPalette::Red, 12);
        UiFactory::Text(extra->gameObject(), "x2", "x2", {0.5f, 0.5f}, {0, 0}, {50, 26}, 20);
        extra->gameObject().SetActive(false);
        return b;
    };
    btnBuyMeele = buy("btnBuyMeele", 0, iconMeele, iconPiceMeele, txtGoldMeele, extraMeele, true);
    btnBuyRange = buy("btnBuyRange", 1, iconRange, iconPiceRange, txtGoldRange, extraRange, false);
    iconMeele->painter = [this](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, meleeIconId_, r);
    };
    iconRange->painter = [this](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, rangeIconId_, r);
    };
    iconPiceMeele->painter = [this](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, meleePriceIcon_, r);
    };
    iconPiceRange->painter = [this](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, rangePriceIcon_, r);
    };
    LayoutHud();

    conQuaLeft = UiFactory::Button(g, "conQuaLeft", "GIFT", {0, 0.55f}, {70, 0}, {110, 70},
                                   UiPalette::Gold, 22);
    conQuaRight = UiFactory::Button(g, "conQuaRight", "GIFT", {1, 0.55f}, {-70, 0}, {110, 70},
                                    UiPalette::Gold, 22);
    conQuaLeftText = UiFactory::LabelOf(*conQuaLeft);
    conQuaRightText = UiFactory::LabelOf(*conQuaRight);
    // The gift box waits over the enemy's half, which the player never drags on.
    quaBox =
        UiFactory::Button(g, "quaBox", "", {1, 0.42f}, {-20, 0}, {96, 72}, UiPalette::Gold, 20);
    for (UiButton* b : {conQuaLeft, conQuaRight, quaBox}) b->gameObject().SetActive(false);
    for (UiButton* b : {conQuaLeft, conQuaRight}) b->gameObject().AddComponent<ConQua>();
    for (UiButton* b : {conQuaLeft, conQuaRight, quaBox}) {
        UiImage* art = UiFactory::Image(b->gameObject(), "giftArt", {0.5f, 0}, {0, -30}, {64, 56},
                                        Color(0, 0, 0, 0));
        art->painter = [](DrawList& l, const UiRect& r) { UiArt::Gift(l, r); };
        if (UiText* label = UiFactory::LabelOf(*b)) {
            label->size.y = 30;
            label->pos.y = 14;
            label->outline = true;
        }
    }
    MayBay::Attach(*btnMayBay, context_);
    blockTut = UiFactory::Stretch(g, "blockTut");
    blockTut->gameObject().SetActive(false);

    anim = root.AddComponent<UiClipAnimator>();
    anim->realtime = false;
    Ref<UiElement> grp(btnGroupRoot);
    anim->AddClip("HideUI", {0.3f, [grp](float t) {
                                 if (UiElement* e = grp.Get()) {
                                     e->alpha = 1 - t;
                                     if (t >= 1) e->gameObject().SetActive(false);
                                 }
                             }});
}

const std::vector<std::string>& GameScene::ScreenButtonOrder() {
    // Every screen button the HUD may show, in the order they take the slots. Each has its slot
    // reserved whether or not this build shows it, so the board keeps its size when one appears.
    static const std::vector<std::string> order{"btnCard",       "btnHeroes", "btnShop",
                                                "btnSpinCard",   "btnBoss",   "btnDailyReward",
                                                "btnCollection", "btnMayBay", "btnCheat"};
    return order;
}

HudLayout::Result GameScene::Layout() {
    // The canvas is 960 units tall and as wide as the screen's shape.
    float w = HudLayout::kCanvasHeight * Screen::aspect();
    return HudLayout::Compute(w, int(ScreenButtonOrder().size()),
                              BoardView::Width() / BoardView::Height());
}

namespace {
void PlaceAt(UiElement* e, const UiRect& r) {
    if (!e) return;
    e->anchor = e->pivot = {0, 0};
    e->pos = {r.x, r.y};
    e->size = {r.w, r.h};
    // The label keeps a little inside the button's edges, where a long one is drawn smaller.
    if (auto* b = dynamic_cast<UiButton*>(e))
        if (UiText* label = UiFactory::LabelOf(*b)) label->size = {r.w - 6, r.h};
}
}  // namespace

std::vector<UiElement*> GameScene::ScreenButtons() const {
    std::vector<UiElement*> out;
    if (!btnGroupRoot) return out;
    for (const std::string& name : ScreenButtonOrder())
        for (Transform* c : btnGroupRoot->transform().children())
            if (c->gameObject().name() == name) {
                if (auto* e = c->gameObject().GetComponent<UiElement>()) out.push_back(e);
                break;
            }
    return out;
}

void GameScene::PlaceScreenButtons() {
    // The shown buttons fill the first slots in order; hidden ones keep no gap.
    std::vector<UiElement*> buttons = ScreenButtons();
    size_t k = 0;
    std::uint32_t shown = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]->gameObject().activeSelf()) continue;
        shown |= 1u << i;
        if (k < layout_.slots.size()) PlaceAt(buttons[i], layout_.slots[k++]);
    }
    placedMask_ = shown;
}

void GameScene::LayoutHud() {
    layout_ = Layout();
    const HudLayout::Result& r = layout_;
    // The bottom row keeps its bottom anchors: the tablet and tall-screen scale shrinks the
    // buttons towards the screen's bottom edge.
    auto bottomRow = [](UiButton* b, const UiRect& rect, float ax, float x) {
        if (!b) return;
        b->anchor = b->pivot = {ax, 1};
        b->size = {rect.w, rect.h};
        b->pos = {x, rect.y + rect.h - HudLayout::kCanvasHeight};
    };
    const float edge = r.buyMelee.x;
    bottomRow(btnBuyMeele, r.buyMelee, 0, edge);
    bottomRow(btnBuyRange, r.buyRange, 1, -edge);
    for (UiText* t : {txtGoldMeele, txtGoldRange})
        if (t) t->size.x = r.buyMelee.w - 50;
    bottomRow(btnPlay, r.play, 0.5f, 0);
    if (btnPlay)
        if (UiText* label = UiFactory::LabelOf(*btnPlay)) label->size.x = r.play.w - 16;
    btnPlayTranform = btnStartTf = {0, btnPlay ? btnPlay->pos.y : -50, 0};
    if (txtGold && txtGold->transform().parent())
        if (auto* bg = txtGold->transform().parent()->gameObject().GetComponent<UiElement>()) {
            PlaceAt(bg, r.gold);
            txtGold->size.x = r.gold.w - 58;
            txtGold->fontSize = r.goldFont;
        }
    if (levelBg) {
        PlaceAt(levelBg, r.level);
        if (txtLevel) {
            // Clear of the pill's round ends.
            txtLevel->size = {r.level.w - 20, r.level.h - 4};
            txtLevel->fontSize = r.levelFont;
        }
    }
    PlaceAt(btnSetting, r.settings);
    PlaceAt(btnSpeed, r.speed);
    if (btnSpeed)
        if (UiText* label = UiFactory::LabelOf(*btnSpeed)) label->fontSize = 22;
    PlaceAt(noteBG, r.strip);
    PlaceScreenButtons();
}

void GameScene::Start() {
    speed.Load();  // before the scene start sets the time scale
    SceneStart();
    LayoutHud();
    // Tablets and tall screens: the buy and Start buttons are a little smaller; on a tablet the
    // Start button takes its tablet place.
    bool tablet = MenuScene::IsTablet();
    bool tall = ThisPlatform::IsIphoneX();
    if (tablet || tall)
        for (UiButton* b : {btnBuyMeele, btnPlay, btnBuyRange})
            if (b) b->transform().SetLocalScale({scale.x, scale.y, 1});
    if (tablet && btnPlay) btnPlay->pos = {btnPlayTranform.x, btnPlayTranform.y};
}

void GameScene::Init() {
    meeleID = UnitPurchase::meeleID();
    rangeID = UnitPurchase::rangeID();
    isPlaying = false;
    if (btnGroup) btnGroup->interactable = true;
    bool challenge = HasUser() && User::Instance().IsPlayChallengeMode();
    SetShown(levelBg, !challenge);
    if (RemoteFlag("show_skill", true)) {
        OnNoticeCard();
        GameEvent::OnCardNotice.Subscribe<&GameScene::OnNoticeCard>(this);
    }
    OnNoticeCollection();
    GameEvent::OnCollectionNotice.Subscribe<&GameScene::OnNoticeCollection>(this);
    OnNoticeShop();
    GameEvent::OnShopNotice.Subscribe<&GameScene::OnNoticeShop>(this);

    if (btnPlay) btnPlay->SetListener([this] { OnStart(); });
    if (btnSetting) btnSetting->SetListener([this] { OnSetting(); });
    if (btnSpeed) {
        if (UiText* label = UiFactory::LabelOf(*btnSpeed)) label->text = speed.Label();
        btnSpeed->SetListener([this] {
            context_.audio->PlaySound("BtnClick");
            speed.Toggle();
            if (UiText* label = UiFactory::LabelOf(*btnSpeed)) label->text = speed.Label();
        });
    }
    if (btnCard) btnCard->SetListener([this] { OnCard(); });
    if (btnBuyMeele) btnBuyMeele->SetListener([] { UnitPurchase::TapMeele(); });
    if (btnBuyRange) btnBuyRange->SetListener([] { UnitPurchase::TapRange(); });

    SetShown(sceneOverlayCanvas, false);
    if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(PlayingLevel() + 1);
    ShowGold();
    SetShown(extraMeele, false);
    SetShown(extraRange, false);
    SetShown(noteBG, true);
    SetShown(btnPlay, true);

    // Boss button from level 2 on.
    if (PlayingLevel() < 2) {
        SetShown(btnBoss, false);
        if (btnPlay) btnPlay->pos = {btnStartTf.x, btnStartTf.y};
    } else {
        ShowScreenButton(btnBoss, PopupID::PopupChallengeMode, !challenge);
        // The notice stays while a challenge is left to fight.
        int lastChallenge = -1;
        for (const auto& d : GridCreator::Instance().levelChallengeDatas)
            lastChallenge = std::max(lastChallenge, d.level);
        const User& u = User::Instance();
        SetShown(noticeBossMode, u.userData &&
                                     lastChallenge >= u.Item(ItemID::playingLevelChallenge) &&
                                     PopupManager::HasTemplate(PopupID::PopupChallengeMode));
        if (btnBoss) btnBoss->SetListener([this] { OpenScreen(PopupID::PopupChallengeMode); });
    }

    ShowNotes();
    Refresh();
    GameEvent::OnGameStateChanged.Subscribe<&GameScene::OnGameStateChanged>(this);
    GameEvent::OnDoiHinhChanged.Subscribe<&GameScene::Refresh>(this);
    GameEvent::OnItemChanged.Subscribe<&GameScene::OnItemChanged>(this);
    GameEvent::OnPopupChanged.Subscribe<&GameScene::OnPopupChanged>(this);

    if (conQuaRight) conQuaRight->SetListener([this] { QuaOnClick(); });
    if (conQuaLeft) conQuaLeft->SetListener([this] { QuaOnClick(); });
    SetShown(quaBox, false);
    if (quaBox) quaBox->SetListener([this] { QuaBoxOnClick(); });
    // Only a developer build has the cheat popup, and there its button is always at hand.
    ShowScreenButton(btnCheat, PopupID::PopupCheat, true);
    if (btnCheat) btnCheat->SetListener([this] { OpenScreen(PopupID::PopupCheat); });
    ShowScreenButton(btnCollection, PopupID::PopupCollection, true);
    if (btnCollection) btnCollection->SetListener([this] { OnOpenCollection(); });
    ShowScreenButton(btnHeroes, PopupID::PopupHero, true);
    if (btnHeroes) btnHeroes->SetListener([this] { OnHeroes(); });
    ShowScreenButton(btnShop, PopupID::PopupShop, true);
    if (btnShop) btnShop->SetListener([this] { OnShop(); });
    ShowScreenButton(btnSetting, PopupID::PopupSetting, true);
    ShowScreenButton(btnCard, PopupID::PopupCard, RemoteFlag("show_skill", true));
    if (PopupManager::HasTemplate(PopupID::PopupDailyReward) && !dailyRewards_)
        Log::Error("the daily reward screen exists but the HUD was given no calendar");
    ShowScreenButton(btnDailyReward, PopupID::PopupDailyReward, dailyRewards_ != nullptr);
    if (btnDailyReward) btnDailyReward->SetListener([this] { OnDailyReward(); });
    OnNoticeDaily();

    bool level2 = TutDone(TutID::Level2);
    SetShown(blockTut, !level2);
    // Units are not granted on a bonus level: its spin-card button stays hidden.
    ShowScreenButton(btnSpinCard, PopupID::PopupSpinCard, level2 && !IsLevelBonus());
    if (btnSpinCard) btnSpinCard->SetListener([this] { OnSpinCard(); });

    SetShown(btnMayBay, false);
    OpenCardScreenOnce();
    if (GameManager::isEndGame && PlayingLevel() != 4 && level2 && PopupManager::Instance() &&
        !PopupManager::Instance()->hasPopup() && !IsLevelBonus())
        QuaBay();
    GameEvent::OnChangeMap.Subscribe<&GameScene::ChangeMapShop>(this);
}

void GameScene::OpenCardScreenOnce() {
    // Shown level 5 (the level the first card skill opens at) brings the card screen up once by
    // itself; the airplane button comes when it closes. Otherwise level 5 shows it at once.
    const SkillInfo* cab = PlayerCatalog::Current().FindSkill(ItemID::CAB);
    User& u = User::Instance();
    if (HasUser() && cab && cab->levelToUnlock == PlayingLevel() + 1 && !u.IsOpenPopupCard() &&
        RemoteFlag("show_skill", true) && PopupManager::HasTemplate(PopupID::PopupCard) &&
        !IsLevelBonus()) {
        Ref<GameScene> self(this);
        if (auto* m = PopupManager::Instance())
            m->OpenPopup(PopupID::PopupCard, [self](Popup* p) {
                p->onClose.AddListener(self.Get(), [self] {
                    if (GameScene* g = self.Get()) g->ShowMayBay();
                });
            });
        u.SetIsOpenPopupCard(true);
        u.Save();
    } else if (PlayingLevel() == 4) {
        ShowMayBay();
    }
}

void GameScene::ShowMayBay() {
    SetShown(btnMayBay, PlayingLevel() == 4 && !IsLevelBonus());
}

void GameScene::ShowScreenButton(UiButton* b, PopupID id, bool wanted) {
    // A button whose screen this build does not have stays hidden.
    SetShown(b, wanted && PopupManager::HasTemplate(id));
}

void GameScene::OpenScreen(PopupID id) {
    context_.audio->PlaySound("BtnClick");
    if (auto* m = PopupManager::Instance()) m->OpenPopup(id);
}

void GameScene::ApplyButtonState(UiButton* button, UiText* price, UiImage*, UiImage*,
                                 UiElement* extra, bool melee) {
    UnitPurchase::Button s = melee ? UnitPurchase::MeleeButton() : UnitPurchase::RangeButton();
    if (melee) {
        meeleGold = s.price;
        meleeIconId_ = s.unitIcon;
        meleePriceIcon_ = s.priceIcon;
    } else {
        rangeGold = s.price;
        rangeIconId_ = s.unitIcon;
        rangePriceIcon_ = s.priceIcon;
    }
    // A full board hides the button from the first session on: this build has no tutorial to
    // steer the buttons before its second step, and a tap there could only watch an
    // advertisement for units that find no cell.
    bool room = (melee ? UnitPurchase::GetAvailableMeleeSlot()
                       : UnitPurchase::GetAvailableRangeSlot()) != nullptr;
    // During the first two levels' scripts the tutorial shows and hides the buttons.
    const TutorialManager* tut = TutorialManager::Instance();
    if (!tut || !tut->OwnsHudButtons()) SetShown(button, s.shown && room);
    if (price) price->text = s.priceText;
    SetShown(extra, s.extraShown);
}

void GameScene::Refresh() {
    if (IsLevelBonus()) {
        if (txtLevel) txtLevel->text = "Level Bonus";
        for (UiElement* e :
             std::initializer_list<UiElement*>{noteBG, btnBuyMeele, btnBuyRange, btnPlay, btnBoss})
            SetShown(e, false);
        // Nothing that grants units on a bonus level.
        for (UiElement* e : std::initializer_list<UiElement*>{btnSpinCard, btnMayBay, conQuaLeft,
                                                              conQuaRight, quaBox})
            SetShown(e, false);
        return;
    }
    if (!HasUser()) return;
    ApplyButtonState(btnBuyMeele, txtGoldMeele, iconPiceMeele, iconMeele, extraMeele, true);
    ApplyButtonState(btnBuyRange, txtGoldRange, iconPiceRange, iconRange, extraRange, false);
}

void GameScene::ResetColor() {
    for (size_t k = 0; k < bgBall.size(); ++k) {
        bgBall[k]->color = HexColor(0x5C677D);
        if (k < bossesIcon.size()) bossesIcon[k]->gameObject().SetActive(false);
    }
}

void GameScene::ShowNotes() {
    GameManager* gm = GameManager::main();
    if (!gm) return;
    for (size_t k = 0; k < bgBall.size() && k < gm->notes.size(); ++k) {
        const GameManager::Note& n = gm->notes[k];
        UiImage* ball = bgBall[k];
        using S = GameManager::Note::Sprite;
        ball->color = n.sprite == S::Completed ? UiPalette::Green
                      : n.sprite == S::Playing ? UiPalette::Gold
                      : n.sprite == S::Boss    ? UiPalette::Red
                                               : HexColor(0x5C677D);
        float d = n.sprite == S::Playing ? kPlayingNoteSize : kNoteSize;
        ball->size = {d, d};
        ball->radius = d / 2;
        if (k < bossesIcon.size()) {
            UiImage* icon = bossesIcon[k];
            icon->gameObject().SetActive(n.bossIconShown);
            ItemID id = n.bossIcon;
            icon->painter = [id](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, id, r); };
        }
    }
}

void GameScene::ShowGold() {
    if (!txtGold || !HasUser()) return;
    txtGold->text =
        NumberUtils::ToKMB(std::int64_t(User::Instance().Item(ItemID::Gold)) - coinsInFlight);
}

void GameScene::CoinArrived(int amount) {
    coinsInFlight = std::max(0, coinsInFlight - amount);
    ShowGold();
    context_.audio->PlaySound("Coin");
}

Vec2 GameScene::CoinIconPoint() const {
    if (!iconGold) return {60, 46};
    return iconGold->CanvasCenter();
}

void GameScene::OnItemChanged(ItemID id, int value) {
    if (id == ItemID::PlayingLevel && !GameManager::isPlayLevelBonus && txtLevel)
        txtLevel->text = "Level " + std::to_string(value + 1);
    if (id == ItemID::Gold) {
        if (txtGold) txtGold->text = NumberUtils::ToKMB(std::int64_t(value) - coinsInFlight);
        Refresh();
    }
}

void GameScene::OnGameStateChanged(GameState state) {
    if (state == GameState::Playing && anim) anim->Play("HideUI");
}

void GameScene::ChangeMapShop(ItemID) {}

void GameScene::OnStart() {
    context_.audio->PlaySound("BtnClick");
    if (btnGroup) btnGroup->interactable = false;
    if (RemoteFlag("check_internet", false) && !IsLevelBonus()) {
        StartRoutine(checkInternetConnection([this](bool ok) {
            if (!ok) {
                PopupNotice::Show("Connection Error",
                                  "Plase check your internet connection to continue playing");
                if (btnGroup) btnGroup->interactable = true;
                return;
            }
            ContinueStart();
        }));
        return;
    }
    ContinueStart();
}

void GameScene::ContinueStart() {
    // The collection and daily-reward buttons go away on both paths (with or without the
    // connection check), so they cannot be used during the battle.
    SetShown(btnCollection, false);
    SetShown(btnDailyReward, false);
    SetShown(sceneOverlayCanvas, true);
    isPlaying = true;
    context_.audio->PlayMusic("Battle");
    if (GameManager* gm = GameManager::main()) {
        gm->ClearCanMergeFx();
        gm->state(GameState::Playing);
    }
    if (RemoteFlag("show_skill", true)) PlayCardSkills();
    GameEvent::OnStartGame.Invoke();
}

void GameScene::PlayCardSkills() {
    BattleWorld* world = BattleWorld::Current();
    User& u = User::Instance();
    if (!world || !u.userData) return;
    CardSkillSettings& s = CardSkillLauncher::Settings();
    s.showSkill = true;
    s.selectedSkill = u.UsingSkill();
    s.unlocked.clear();
    for (const UserSkill& k : u.userData->skills)
        if (k.Unlocked() && k.id != ItemID::Skill_None && k.id != ItemID::None)
            s.unlocked[k.id] = k.GetSkillDmg();
    s.waitDuration = waitDuration;
    CardSkillLauncher::LaunchUnlocked(*world);
    waitDuration = s.waitDuration;
}

Routine GameScene::checkInternetConnection(std::function<void(bool)> callback) {
    bool done = false, result = false;
    context_.connection->Probe([&done, &result](bool ok) {
        result = ok;
        done = true;
    });
    while (!done) co_await NextFrame();
    if (callback) callback(result);
}

void GameScene::OnNoticeCard() {
    // The first skill not unlocked yet, once the player is one level short of its gate.
    bool shown = false;
    if (HasUser() && PopupManager::HasTemplate(PopupID::PopupCard)) {
        User& u = User::Instance();
        for (const SkillInfo& row : PlayerCatalog::Current().dictSkillsInfo) {
            if (row.skill == ItemID::Skill_None) continue;
            const UserSkill* s = u.GetSkill(row.skill);
            if (!s || s->Unlocked()) continue;
            shown = PlayingLevel() >= s->LevelToUnlock() - 1;
            break;
        }
    }
    SetShown(noticeCard, shown);
}
void GameScene::OnNoticeCollection() {
    // Shown while an owned unit's collection reward waits to be claimed.
    SetShown(noticeCollection, collection && collection->ready() && collection->AnyClaimable() &&
                                   PopupManager::HasTemplate(PopupID::PopupCollection));
}
void GameScene::OnNoticeShop() {
    SetShown(shopNotice, PlayingLevel() > 1 && PopupManager::HasTemplate(PopupID::PopupShop));
}

void GameScene::OnNoticeDaily() {
    SetShown(noticeDailyReward, dailyRewards_ && dailyRewards_->HasAchievedReward());
}

void GameScene::Update() {
    // A screen button shown or hidden since the last frame: the shown ones close ranks.
    std::uint32_t shown = 0;
    std::vector<UiElement*> buttons = ScreenButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->gameObject().activeSelf()) shown |= 1u << i;
    if (shown != placedMask_) PlaceScreenButtons();
    // A countdown may end at any moment: the notice follows the calendar.
    if (noticeDailyReward && btnDailyReward && btnDailyReward->gameObject().activeInHierarchy())
        OnNoticeDaily();
}

void GameScene::QuaBay() {
    randomReward = CollectionUtil::RandomInt(2, 5);
    quaGold = (PlayingLevel() * 200 + 1000) * randomReward;
    context_.audio->PlaySound("SpawnQua");
    randomIndex = CollectionUtil::RandomInt(0, 100);
    if (!PopupManager::HasTemplate(PopupID::PopupConQua)) return;
    UiButton* b = randomIndex <= 50 ? conQuaLeft : conQuaRight;
    UiText* t = randomIndex <= 50 ? conQuaLeftText : conQuaRightText;
    if (t) t->text = NumberUtils::ToKMB(quaGold);
    if (quaBox)
        if (UiText* boxText = UiFactory::LabelOf(*quaBox))
            boxText->text = NumberUtils::ToKMB(quaGold);
    // From the side of the screen to the gift box's place, where it becomes the box.
    const Vec2 canvas = UiCanvas::CanvasSize();
    const Vec2 to = quaBox ? Vec2{canvas.x * quaBox->anchor.x + quaBox->pos.x +
                                      (0.5f - quaBox->pivot.x) * quaBox->size.x,
                                  canvas.y * quaBox->anchor.y + quaBox->pos.y}
                           : Vec2{canvas.x / 2, canvas.y / 2};
    const Vec2 from =
        b == conQuaLeft ? Vec2{-60.0f, to.y - 160.0f} : Vec2{canvas.x + 60.0f, to.y - 300.0f};
    if (auto* flight = b ? b->gameObject().GetComponent<ConQua>() : nullptr)
        flight->Fly(from, to, [this] { SetShown(quaBox, HasGift()); });
    else
        SetShown(b, true);
    GameEvent::OnCloseQuaBay.RemoveAllListeners();
}

void GameScene::QuaOnClick() {
    OpenGift();
}
void GameScene::QuaBoxOnClick() {
    OpenGift();
}
void GameScene::OpenGift() {
    // Only a gift that has flown has coins to divide: without one the popup stays shut.
    if (!HasGift()) {
        Log::Warn("Khong co qua: no gift to open");
        return;
    }
    OpenScreen(PopupID::PopupConQua);
}
void GameScene::GiftPaid() {
    randomReward = 0;
    quaGold = 0;
    for (UiButton* b : {conQuaLeft, conQuaRight, quaBox}) SetShown(b, false);
}
void GameScene::OnSetting() {
    OpenScreen(PopupID::PopupSetting);
}
void GameScene::OnCard() {
    OpenScreen(PopupID::PopupCard);
}
void GameScene::OnSpinCard() {
    OpenScreen(PopupID::PopupSpinCard);
}
void GameScene::OnOpenCollection() {
    OpenScreen(PopupID::PopupCollection);
}
void GameScene::OnHeroes() {
    OpenScreen(PopupID::PopupHero);
}
void GameScene::OnDailyReward() {
    showedDailyReward = true;
    OpenScreen(PopupID::PopupDailyReward);
}
void GameScene::OnShop() {
    context_.audio->PlaySound("BtnClick");
    // The map tab until the map tutorial is done, the coin tab afterwards.
    const PopupShop::PopupShopTab tab = TutDone(TutID::PopupMap) ? PopupShop::PopupShopTab::ShopGold
                                                                 : PopupShop::PopupShopTab::ShopMap;
    if (auto* m = PopupManager::Instance())
        m->Open<PopupShop>(PopupID::PopupShop, [tab](PopupShop* p) { p->SetData(tab); });
}

}  // namespace mf

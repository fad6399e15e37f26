/*
 * Lays out the cheat panel row by row and ties its buttons to one shared DebugOptions. Build
 * creates the buttons and empty labels, and OnShow fills the labels through Refresh. A click that
 * changes a shown value calls Refresh again, since the labels hold plain text and do not follow
 * the values by themselves. The levels live in the shared options and not in the popup, so they
 * stay between openings. Buttons that end, start or reload the match close the popup first and
 * then act.
 */
#include "cheats/PopupCheat.h"

#include <algorithm>
#include <cstdio>

#include "board/GameManager.h"
#include "characters/CharacterDataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"
#include "ui/AudioAssistant.h"
#include "ui/GameScene.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr float kW = 500, kH = 800;
// A row is a button 50 high plus a gap of 8.
constexpr float kRowH = 58;

// Index `i` moved by `delta` within [0, n); an index outside the list becomes 0.
int Step(int i, int delta, std::size_t n) {
    // An empty list also gives 0, so callers have to check the index against the size before using
    // it.
    if (n == 0) return 0;
    const int next = i + delta;
    // With n = 3, a step of +1 from 2 gives 3 and wraps to 0, while -1 from 0 gives -1 and stays
    // at 0: going back does not wrap to the last entry.
    return next < 0 || next >= int(n) ? 0 : next;
}
}  // namespace

DebugOptions& PopupCheat::Options() {
    // Created on the first call and kept until the program ends, so the scene callbacks set on it
    // serve every later popup.
    static DebugOptions options;
    return options;
}

UiButton* PopupCheat::AddButton(const std::string& name, const std::string& label, float x, float y,
                                float w, void (PopupCheat::*action)()) {
    UiButton* b = UiFactory::Button(rootObj->gameObject(), name, label, {0, 0}, {x, y}, {w, 50},
                                    UiPalette::Blue, 20);
    b->pivot = {0, 0};
    // Refresh runs after the action, so the step methods need not call it themselves. It also runs
    // after actions that call Close, so the popup object has to outlive its own closing.
    b->SetListener([this, action] {
        AudioAssistant::Play("BtnClick");
        (this->*action)();
        Refresh();
    });
    return b;
}

void PopupCheat::Build() {
    AddBackdrop();
    AddPanel(kW, kH, "Cheats");
    isPause = true;
    DebugOptions& o = Options();
    GameObject& root = rootObj->gameObject();
    // A label centred at (x, the row's middle).
    auto text = [&](const std::string& name, float y, float x, float w) {
        // The label is centred on its position, and y + 25 is the middle of a button 50 high,
        // which puts it level with the buttons beside it.
        UiText* t = UiFactory::Text(root, name, "", {0, 0}, {x, y + 25}, {w, 40}, 18);
        t->pivot = {0.5f, 0.5f};
        return t;
    };
    // Each block below moves y on for the next one, so inserting a row shifts all that follow. The
    // last row starts at 682 and ends at 732, within the panel's 800.
    float y = 92;  // the first row starts below the title bar, which ends at 78
    // Row: fight, hide interface.
    AddButton("btnFight", "FIGHT", 20, y, 145, &PopupCheat::Fight);
    UiButton* hide = UiFactory::Button(root, "btnHideUI", "HIDE UI", {0, 0}, {178, y}, {145, 50},
                                       UiPalette::Blue, 20);
    hide->pivot = {0, 0};
    // Flips the current flag at each click, so the same button hides the interface and brings it
    // back.
    hide->SetListener([] { Options().HideUI(!GameManager::hideUI); });
    UiButton* gold = UiFactory::Button(root, "btnGold", "+GOLD", {0, 0}, {336, y}, {145, 50},
                                       UiPalette::Gold, 20);
    gold->pivot = {0, 0};
    gold->SetListener([this] {
        Options().Gold();
        Refresh();
    });
    y += kRowH;
    // Rows: melee and ranged unit pickers with spawn.
    auto picker = [&](const std::string& kind, UiText*& label, void (PopupCheat::*prev)(),
                      void (PopupCheat::*next)(), bool melee) {
        AddButton("btn" + kind + "Prev", "<", 20, y, 60, prev);
        // The label parameter is a reference to the popup's own pointer, so this assignment is
        // what lets Refresh find the text later.
        label = text("txt" + kind, y, 184, 200);
        AddButton("btn" + kind + "Next", ">", 270, y, 60, next);
        UiButton* spawn = UiFactory::Button(root, "btn" + kind + "Spawn", "SPAWN", {0, 0}, {356, y},
                                            {125, 50}, UiPalette::Green, 20);
        spawn->pivot = {0, 0};
        // melee is captured by value because the listener outlives this call. The index is read at
        // the click, so the unit spawned is the one then selected.
        spawn->SetListener([this, melee] {
            const auto& data = CharacterDataManager::Instance();
            const auto& chain = melee ? data.meelesMergerOrder : data.rangesMergerOrder;
            const int idx = melee ? meleeIdx : rangerIdx;
            // Covers an empty chain too: Step leaves the index at 0, which is not below a size of
            // 0.
            if (idx < 0 || idx >= int(chain.size())) return;
            Options().lexariID = chain[std::size_t(idx)].id;
            Options().SpawnLexari();
        });
        y += kRowH;
    };
    picker("Melee", txtMelee, &PopupCheat::StepMeleeBack, &PopupCheat::StepMeleeOn, true);
    picker("Range", txtRange, &PopupCheat::StepRangeBack, &PopupCheat::StepRangeOn, false);
    // Row: skill picker with unlock.
    AddButton("btnSkillPrev", "<", 20, y, 60, &PopupCheat::StepSkillBack);
    txtSkill = text("txtSkill", y, 184, 200);
    AddButton("btnSkillNext", ">", 270, y, 60, &PopupCheat::StepSkillOn);
    AddButton("btnSkillUnlock", "UNLOCK", 356, y, 125, &PopupCheat::UnlockSkill);
    y += kRowH;
    // Row: the match's result and the rest of the options.
    UiButton* win = UiFactory::Button(root, "btnWinGame", "WIN", {0, 0}, {20, y}, {110, 50},
                                      UiPalette::Green, 20);
    win->pivot = {0, 0};
    // Closes before the result is set; no label depends on it, so no Refresh follows.
    win->SetListener([this] {
        Close();
        Options().WinGame();
    });
    UiButton* lose = UiFactory::Button(root, "btnLoseGame", "LOSE", {0, 0}, {136, y}, {110, 50},
                                       UiPalette::Red, 20);
    lose->pivot = {0, 0};
    lose->SetListener([this] {
        Close();
        Options().LoseGame();
    });
    UiButton* skip = UiFactory::Button(root, "btnSkipAdsReward", "SKIP ADS", {0, 0}, {252, y},
                                       {110, 50}, UiPalette::Blue, 18);
    skip->pivot = {0, 0};
    skip->SetListener([this] {
        Options().SkipAdsReward();
        Refresh();
    });
    UiButton* heroes = UiFactory::Button(root, "btnUnlockFull", "ALL HEROES", {0, 0}, {368, y},
                                         {113, 50}, UiPalette::Blue, 16);
    heroes->pivot = {0, 0};
    heroes->SetListener([] { Options().UnlockFull(); });
    // The extra 10 sets the jump rows apart from the options above.
    y += kRowH + 10;
    // Rows: a stepper and a "GO" for each jump.
    auto stepper = [&](const std::string& name, UiText*& label, int DebugOptions::*field,
                       void (DebugOptions::*set)(int), void (DebugOptions::*go)()) {
        int k = 0;
        for (int delta : {-10, -1, 1, 10}) {
            // The sign goes into the name as a word: delta -10 of Level gives btnLevelMinus10, and
            // delta 1 gives btnLevelPlus1.
            const std::string n = "btn" + name + (delta < 0 ? "Minus" : "Plus") +
                                  std::to_string(delta < 0 ? -delta : delta);
            UiButton* b = UiFactory::Button(root, n, (delta > 0 ? "+" : "") + std::to_string(delta),
                                            {0, 0}, {20 + float(k) * 62 + (k >= 2 ? 140 : 0), y},
                                            {56, 50}, UiPalette::Blue, 18);
            b->pivot = {0, 0};
            // The member pointers let one listener serve all three numbers. The sum goes through
            // the setter, which stops at 0: a level of 4 stepped by -10 asks for -6 and becomes 0.
            b->SetListener([this, field, set, delta] {
                DebugOptions& o = Options();
                (o.*set)(o.*field + delta);
                Refresh();
            });
            ++k;
        }
        label = text("txt" + name, y, 230, 136);
        UiButton* b = UiFactory::Button(root, "btn" + name, "GO", {0, 0}, {400, y}, {81, 50},
                                        UiPalette::Green, 20);
        b->pivot = {0, 0};
        // The jump reads its number from the shared options at the click, so nothing has to be
        // passed along here.
        b->SetListener([this, go] {
            Close();
            (Options().*go)();
        });
        y += kRowH;
    };
    stepper("Level", txtLevel, &DebugOptions::level, &DebugOptions::SetLevel, &DebugOptions::Level);
    stepper("LevelBonus", txtLevelBonus, &DebugOptions::levelBonus, &DebugOptions::SetLevelBonus,
            &DebugOptions::LevelBonus);
    stepper("LevelChallenge", txtLevelChallenge, &DebugOptions::levelChallenge,
            &DebugOptions::SetLevelChallenge, &DebugOptions::LevelChallenge);
    // Row: theme picker with select.
    AddButton("btnThemePrev", "<", 20, y, 60, &PopupCheat::StepThemeBack);
    txtTheme = text("txtTheme", y, 184, 200);
    AddButton("btnThemeNext", ">", 270, y, 60, &PopupCheat::StepThemeOn);
    AddButton("btnThemeSelect", "SELECT", 356, y, 125, &PopupCheat::SelectTheme);
    y += kRowH;
    // Row: camera size.
    AddButton("btnCameraSmaller", "CAM -", 20, y, 110, &PopupCheat::CameraSmaller);
    txtCamera = text("txtCamera", y, 250, 200);
    AddButton("btnCameraLarger", "CAM +", 371, y, 110, &PopupCheat::CameraLarger);
    y += kRowH;
    // Row: clear either side.
    AddButton("btnClearEnemies", "CLEAR ENEMIES", 20, y, 225, &PopupCheat::ClearEnemies);
    AddButton("btnClearOwn", "CLEAR OWN", 256, y, 225, &PopupCheat::ClearOwnUnits);
    (void)o;
    AddCloseButton();
}

void PopupCheat::OnShow() {
    DebugOptions& o = Options();
    User& u = User::Instance();
    // A level of 0 counts as not chosen yet and takes the player's current one; a level already
    // stepped to is kept. This has to come before Refresh, or the label would show the old number.
    if (u.userData && o.level == 0) o.SetLevel(u.Item(ItemID::PlayingLevel));
    Refresh();
    Popup::OnShow();
}

void PopupCheat::Refresh() {
    const auto& data = CharacterDataManager::Instance();
    auto name = [](const std::vector<CharacterData>& chain, int i) -> std::string {
        // An index outside the chain, as with an empty one, shows a dash instead of reading past
        // the end.
        return i >= 0 && i < int(chain.size()) ? ToString(chain[std::size_t(i)].id) : "-";
    };
    // Each label is tested first, so a Refresh before the label exists just skips it.
    if (txtMelee) txtMelee->text = name(data.meelesMergerOrder, meleeIdx);
    if (txtRange) txtRange->text = name(data.rangesMergerOrder, rangerIdx);
    const auto& skills = PlayerCatalog::Current().dictSkillsInfo;
    // Only the upper bound is tested, as Step gives no negative index.
    if (txtSkill)
        txtSkill->text =
            skillIndex < int(skills.size()) ? ToString(skills[std::size_t(skillIndex)].skill) : "-";
    if (txtTheme) txtTheme->text = "Theme " + std::to_string(themeNumber);
    if (txtCamera) {
        GameManager* gm = GameManager::main();
        Camera* cam = gm ? gm->mainCamera : nullptr;
        // The dash stays when there is no battle camera; otherwise the size replaces it with one
        // decimal, the precision StepCameraSize rounds to.
        char size[16] = "-";
        if (cam) std::snprintf(size, sizeof size, "%.1f", double(cam->orthographicSize));
        txtCamera->text = std::string("Camera ") + size;
    }
    const DebugOptions& o = Options();
    if (txtLevel) txtLevel->text = "Level " + std::to_string(o.level);
    if (txtLevelBonus) txtLevelBonus->text = "Bonus " + std::to_string(o.levelBonus);
    if (txtLevelChallenge) txtLevelChallenge->text = "Boss " + std::to_string(o.levelChallenge);
}

void PopupCheat::StepMelee(int delta) {
    // The size is read at each step, so the index follows the chain as it is now.
    meleeIdx = Step(meleeIdx, delta, CharacterDataManager::Instance().meelesMergerOrder.size());
}
void PopupCheat::StepRange(int delta) {
    rangerIdx = Step(rangerIdx, delta, CharacterDataManager::Instance().rangesMergerOrder.size());
}
void PopupCheat::StepSkill(int delta) {
    skillIndex = Step(skillIndex, delta, PlayerCatalog::Current().dictSkillsInfo.size());
}

void PopupCheat::StepTheme(int delta) {
    // Stops at both ends, unlike the unit and skill pickers: +1 from 2 stays at 2.
    themeNumber = std::clamp(themeNumber + delta, 0, 2);
}
void PopupCheat::SelectTheme() {
    Close();
    Options().SelectTheme();
}
void PopupCheat::CameraLarger() {
    // The returned size is dropped; the Refresh in AddButton's listener reads the new one from the
    // camera.
    Options().StepCameraSize(0.1f);
}
void PopupCheat::CameraSmaller() {
    Options().StepCameraSize(-0.1f);
}
void PopupCheat::ClearEnemies() {
    // Closes first because clearing the enemies also wins the match. ClearOwnUnits decides
    // nothing, so it leaves the popup open.
    Close();
    Options().ClearEnemies();
}
void PopupCheat::ClearOwnUnits() {
    Options().ClearOwnUnits();
}

void PopupCheat::Fight() {
    Close();
    // Without a game scene the popup just closes.
    if (GameScene* g = GameScene::main()) g->OnStart();
}

void PopupCheat::UnlockSkill() {
    const auto& skills = PlayerCatalog::Current().dictSkillsInfo;
    User& u = User::Instance();
    // Both bounds are tested here because the index is about to be used on the list, which may be
    // empty.
    if (!u.userData || skillIndex < 0 || skillIndex >= int(skills.size())) return;
    u.UnlockSkill(skills[std::size_t(skillIndex)].skill);
    u.Save();
}

}  // namespace mf

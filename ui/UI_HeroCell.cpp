/*
 * Builds and keeps current one tappable hero cell, whose look is derived from the hero's record in
 * the user data. Build creates the widgets once and has to run before SetData, which stores the
 * options, hooks the tap and the game events, and ends in Refresh. From then on the events lead
 * back to Refresh, or to OnRefreshShowing for the viewed frame, until StopListening cuts them off.
 * The painters and handlers capture the cell itself and read its fields when they run, so the cell
 * must stay in place as long as they can be called.
 */
#include "ui/UI_HeroCell.h"

#include <string>

#include "core/GameEvent.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserHero.h"
#include "ui/HeroView.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// Background and frame by star (HeroBg, HeroKhung).
Color StarBg(int star) {
    static constexpr Color k[] = {HexColor(0x3E5295), HexColor(0x2A9D8F), HexColor(0x8338EC),
                                  HexColor(0xC8553D), HexColor(0xB08900)};
    // The clamp keeps the index inside the five colours: star 6 uses entry 4, star -1 entry 0.
    return k[std::min(std::max(star, 0), 4)];
}
}  // namespace

// The event handlers hold a raw pointer to this cell, so they must be gone before its memory is.
UI_HeroCell::~UI_HeroCell() {
    StopListening();
}

void UI_HeroCell::Build(GameObject& parent, ItemID id, float x, float y, float w, float h) {
    heroID = id;
    btnSelect = UiFactory::Button(parent, "heroCell_" + ToString(id), "", {0, 0}, {x, y}, {w, h},
                                  Color(0, 0, 0, 0), 16);
    btnSelect->pivot = {0, 0};
    btnSelect->outlineWidth = 0;
    GameObject& g = btnSelect->gameObject();
    // The frame fills the cell and the background is 8 units smaller, so a rim of 4 units shows on
    // each side.
    khung = UiFactory::Image(g, "khung", {0.5f, 0.5f}, {0, 0}, {w, h}, HexColor(0x11183A), 14);
    bg = UiFactory::Image(khung->gameObject(), "bg", {0.5f, 0.5f}, {0, 0}, {w - 8, h - 8},
                          StarBg(0), 11);
    icon =
        UiFactory::Image(g, "icon", {0.5f, 0}, {0, 8}, {w * 0.62f, w * 0.62f}, Color(0, 0, 0, 0));
    icon->pivot = {0.5f, 0};
    // The painter looks up heroID at draw time, so SetData can give the cell another hero without
    // a rebuild.
    icon->painter = [this](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, heroID, r); };
    txtLevel = UiFactory::Text(g, "txtLevel", "", {0.5f, 1}, {0, -26}, {w - 8, 20}, 16);
    txtLevel->pivot = {0.5f, 1};
    txtLevel->outline = true;
    // The star row ends 6 units above the bottom edge and is 18 high, so it reaches up to 24; the
    // level text starts at 26, clear of it.
    iconStar = UiFactory::Image(g, "iconStar", {0.5f, 1}, {0, -6}, {w - 12, 18}, Color(0, 0, 0, 0));
    iconStar->pivot = {0.5f, 1};
    iconStar->painter = [this](DrawList& l, const UiRect& r) {
        HeroView::DrawStars(l, r, starsOn, UiPalette::Gold);
    };
    UiImage* lock = UiFactory::Image(g, "lockObj", {0.5f, 0.5f}, {0, 0}, {w, h},
                                     Color(0.02f, 0.03f, 0.08f, 0.6f), 14);
    UiFactory::Text(lock->gameObject(), "lockText", "LOCKED", {0.5f, 0.5f}, {0, 0}, {w, 24},
                    w < 84 ? 13 : 16, HexColor(0xC9D6F2));
    lockObj = lock;
    UiImage* view =
        UiFactory::Image(g, "viewingObj", {0.5f, 0.5f}, {0, 0}, {w + 6, h + 6}, Color(0, 0, 0, 0));
    view->painter = [](DrawList& l, const UiRect& r) {
        // A gold frame around the cell of the hero being viewed.
        const Vec2f c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        l.Polyline(c, 5, UiPalette::Gold, true);
    };
    viewingObj = view;
    UiImage* up = UiFactory::Image(g, "upgradeObj", {0, 0}, {4, 4}, {22, 22}, UiPalette::Green, 11);
    up->pivot = {0, 0};
    up->painter = [](DrawList& l, const UiRect& r) {
        Vec2f tri[3] = {
            {r.x + r.w / 2, r.y + 4}, {r.x + r.w - 5, r.y + r.h - 6}, {r.x + 5, r.y + r.h - 6}};
        l.Polygon(tri, UiPalette::White);
    };
    upgradeObj = up;
    txtCount = UiFactory::Text(g, "txtCount", "", {0, 1}, {6, -28}, {40, 20}, 14, UiPalette::Gold);
    txtCount->pivot = {0, 1};
    // The markers start hidden. Refresh later decides on the lock, upgrade and count,
    // OnRefreshShowing on the viewed frame.
    for (UiElement* e : {lockObj, viewingObj, upgradeObj, static_cast<UiElement*>(txtCount)})
        e->gameObject().SetActive(false);
}

void UI_HeroCell::SetData(ItemID id, std::function<void(ItemID)> onSelected, bool lock,
                          bool usingMark, bool upgrade, int countValue, bool, bool) {
    heroID = id;
    OnSelected = std::move(onSelected);
    showLock = lock;
    showUsing = usingMark;
    showUpgrade = upgrade;
    count = countValue;
    btnSelect->RemoveAllListeners();
    // Without a callback the cell is no raycast target at all, so it does not catch taps that it
    // could not answer.
    btnSelect->raycastTarget = static_cast<bool>(OnSelected);
    if (OnSelected)
        btnSelect->SetListener([this] {
            if (OnSelected) OnSelected(heroID);
        });
    // Each handler is registered under this cell's address, the same key StopListening uses to
    // remove it. After StopListening, only another SetData makes the cell listen again.
    GameEvent::OnUpStarHero.Subscribe(this, [this](ItemID h) {
        if (h == heroID) Refresh();
    });
    GameEvent::OnChangeShowingHero.Subscribe(this, [this](ItemID h) { OnRefreshShowing(h); });
    GameEvent::OnUnlockHero.Subscribe(this, [this](ItemID h) {
        if (h == heroID) Refresh();
    });
    GameEvent::OnUpLevelHero.Subscribe(this, [this](ItemID h) {
        if (h == heroID) Refresh();
    });
    // Unlike the hero events this one has no id filter: a change of any item refreshes the cell,
    // which also re-evaluates the upgrade marker.
    GameEvent::OnItemChanged.Subscribe(this, [this](ItemID, int) { Refresh(); });
    Refresh();
}

// Without user data or a record for the hero it returns early, and the cell keeps what it showed
// before. The viewed frame is not touched here.
void UI_HeroCell::Refresh() {
    const UserHero* h = user_.userData ? user_.GetHero(heroID) : nullptr;
    if (!h) return;
    const int star = h->Star();
    // Stars 0 to 4 light one to five stars, so star 2 gives 3; from star 5 on none are lit, while
    // the background stays at the last colour.
    starsOn = star <= 4 ? star + 1 : 0;
    bg->color = StarBg(star);
    khung->color = Scaled(StarBg(star), 0.45f);
    txtLevel->text = "Lv " + std::to_string(h->level);
    // Level 8 is the last that can show the marker, since 8 + 1 <= 9; at level 9 it stays off even
    // if the hero can evolve.
    const bool upgrade = h->level + 1 <= 9 && showUpgrade && (h->CanUpLevel() || h->CanEvolve());
    upgradeObj->gameObject().SetActive(upgrade);
    lockObj->gameObject().SetActive(showLock && !h->unlocked);
    // A count of zero or less, such as the default -1, hides the text, so its old content need not
    // be cleared.
    txtCount->gameObject().SetActive(count > 0);
    if (count > 0) txtCount->text = NumberUtils::ToKMB(count);
}

void UI_HeroCell::OnRefreshShowing(ItemID shown) {
    viewingObj->gameObject().SetActive(showUsing && shown == heroID);
}

void UI_HeroCell::StopListening() {
    GameEvent::OnUpStarHero.RemoveListener(this);
    GameEvent::OnChangeShowingHero.RemoveListener(this);
    GameEvent::OnUnlockHero.RemoveListener(this);
    GameEvent::OnUpLevelHero.RemoveListener(this);
    GameEvent::OnItemChanged.RemoveListener(this);
}

}  // namespace mf

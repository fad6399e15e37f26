/*
 * Offers three on/off switches that write straight to the player's store, with icons drawn in
 * code. Build makes a row per switch from a small table, and the icon's painter reads its switch
 * at each draw, so the two cannot disagree. OnShow loads the stored values through Bind, which
 * first detaches the old handler so that displaying a value is not taken for a player's change.
 * Nothing waits for the popup to close: each change is saved as it happens.
 */
#include "ui/PopupSetting.h"

#include "engine/GameObject.h"
#include "engine/SaveGroup.h"
#include "engine/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "player/User.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {

enum class Icon { Vibrate, Music, Sound };

// The icon of a switch: drawn on, or dimmed with a stroke across it when off (the sprite pairs
// vibrateOn/vibrateOff, musicOn/musicOff and soundOn/soundOff).
void DrawIcon(DrawList& l, const UiRect& r, Icon icon, bool on) {
    const Color c = on ? UiPalette::White : Color(1, 1, 1, 0.35f);
    // One unit is a tenth of the height, 7.2 for the 72-high tile, so the whole icon scales with
    // its rectangle. Offsets are taken from the centre, with y growing downwards.
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, u = r.h / 10;
    switch (icon) {
        case Icon::Music:
            // Two note heads, a stem rising from the right side of each, and a slanted beam
            // joining the tops.
            l.Circle({cx - 2 * u, cy + 2.5f * u}, 1.6f * u, c);
            l.Circle({cx + 2.5f * u, cy + 1.8f * u}, 1.6f * u, c);
            l.Line({cx - 0.5f * u, cy + 2.5f * u}, {cx - 0.5f * u, cy - 3.5f * u}, 0.8f * u, c);
            l.Line({cx + 4 * u, cy + 1.8f * u}, {cx + 4 * u, cy - 4.2f * u}, 0.8f * u, c);
            l.Line({cx - 0.5f * u, cy - 3.5f * u}, {cx + 4 * u, cy - 4.2f * u}, 1.2f * u, c);
            break;
        case Icon::Sound: {
            // The speaker's outline as one six-point shape: a narrow box at the left that widens
            // into the cone. The two lines after it form the sound wave.
            const Vec2f body[] = {{cx - 4 * u, cy - 1.5f * u}, {cx - 2 * u, cy - 1.5f * u},
                                  {cx + 1 * u, cy - 4 * u},    {cx + 1 * u, cy + 4 * u},
                                  {cx - 2 * u, cy + 1.5f * u}, {cx - 4 * u, cy + 1.5f * u}};
            l.Polygon(body, c);
            l.Line({cx + 2.5f * u, cy - 1.5f * u}, {cx + 3.2f * u, cy}, 0.7f * u, c);
            l.Line({cx + 3.2f * u, cy}, {cx + 2.5f * u, cy + 1.5f * u}, 0.7f * u, c);
            break;
        }
        case Icon::Vibrate:
            // An upright rounded body with a short bar on either side to suggest shaking.
            l.RoundRect(cx - 2 * u, cy - 4 * u, 4 * u, 8 * u, u, c);
            l.Line({cx - 3.5f * u, cy - 2 * u}, {cx - 3.5f * u, cy + 2 * u}, 0.7f * u, c);
            l.Line({cx + 3.5f * u, cy - 2 * u}, {cx + 3.5f * u, cy + 2 * u}, 0.7f * u, c);
            break;
    }
    // Drawn after the icon so that the stroke lies over it, from lower left to upper right.
    if (!on)
        l.Line({cx - 4.5f * u, cy + 4.5f * u}, {cx + 4.5f * u, cy - 4.5f * u}, u, UiPalette::Red);
}

}  // namespace

void PopupSetting::Build() {
    AddBackdrop();
    UiImage* panel = AddPanel(460, 470, "Settings");
    GameObject& p = panel->gameObject();
    // `toggle` and `bg` point at the popup's own members, which the loop fills in, so a switch's
    // widgets are described entirely by its table row.
    struct Row {
        const char* name;
        const char* label;
        const char* icon;
        Icon kind;
        UiToggle** toggle;
        UiImage** bg;
    };
    const Row rows[] = {
        {"btnVibrate", "Vibration", "vibrateBG", Icon::Vibrate, &btnVibrate, &vibrateBG},
        {"btnMusic", "Music", "musicBG", Icon::Music, &btnMusic, &musicBG},
        {"btnSound", "Sound", "soundBG", Icon::Sound, &btnSound, &soundBG}};
    // Rows step down by 96, which puts the three at 110, 206 and 302.
    float y = 110;
    for (const Row& row : rows) {
        UiImage* bg =
            UiFactory::Image(p, row.icon, {0, 0}, {40, y}, {72, 72}, UiPalette::PanelLight, 18);
        UiToggle* t = nullptr;
        {
            // The switch has to exist before the painter below is made, because the painter
            // captures its pointer.
            GameObject* go = p.scene().CreateGameObject(row.name, &p.transform());
            t = go->AddComponent<UiToggle>();
            t->Place({1, 0}, {-40, y + 14}, {110, 46});
        }
        // `kind` is copied out of the row, since the table is local to Build and is gone by the
        // time the icon is painted.
        bg->painter = [t, kind = row.kind](DrawList& l, const UiRect& r) {
            DrawIcon(l, r, kind, t->isOn);
        };
        UiText* label = UiFactory::Text(p, std::string(row.name) + "Label", row.label, {0, 0},
                                        {130, y + 11}, {180, 50}, 32);
        label->align = TextAlign::Left;
        *row.toggle = t;
        *row.bg = bg;
        y += 96;
    }
    txtVersion = UiFactory::Text(p, "txtVersion", "", {0.5f, 1}, {0, -34}, {400, 34}, 24,
                                 Color(1, 1, 1, 0.7f));
    AddCloseButton();
    isPause = true;
}

void PopupSetting::Bind(UiToggle* toggle, bool on, void (User::*store)(bool)) {
    if (!toggle) return;
    toggle->RemoveAllListeners();
    // The handler is removed before SetIsOn, so showing the stored value neither clicks nor saves.
    toggle->onValueChanged = nullptr;
    toggle->SetIsOn(on, false);
    // The icon draws from the switch's state, so the pair of pictures swaps with it.
    toggle->onValueChanged = [this, store](bool value) {
        PlaySound("BtnClick");
        // Without user data the switch still moves, but nothing is stored.
        if (!user_.userData) return;
        // A switch is one action: the setting and the volume it sets are written together.
        SaveGroup group;
        (user_.*store)(value);
        user_.Save();
        group.Commit();
    };
}

void PopupSetting::OnShow() {
    Popup::OnShow();
    if (txtVersion) txtVersion->text = "v." + version_;
    // Read again at every showing, as the object is reused and the settings may have changed.
    // Without user data all three switches show off, and `&&` keeps the getters from being called.
    const bool has = user_.userData != nullptr;
    Bind(btnVibrate, has && user_.EnableVibrate(), &User::SetEnableVibrate);
    Bind(btnMusic, has && user_.EnableMusic(), &User::SetEnableMusic);
    Bind(btnSound, has && user_.EnableSound(), &User::SetEnableSound);
}

}  // namespace mf

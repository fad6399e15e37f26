#pragma once

// The developer's cheat popup, opened from the HUD's cheat button: fight, hide the interface,
// pick and spawn a melee or ranged unit, clear the enemies (a won match), unlock the selected
// card skill, pick a theme, clear either side, size the camera, and the debug options below them
// (coins, win, lose, skip videos, every hero, and steppers for the level, bonus level and challenge
// to jump to). Developer builds only.

#include <string>

#include "cheats/DebugOptions.h"
#include "ui/Popup.h"

namespace mf {

class UiText;

class PopupCheat : public Popup {
public:
    // The option list the panel shows (one per run; the popup keeps a pointer).
    static DebugOptions& Options();

    int meleeIdx = 0, rangerIdx = 0, skillIndex = 0;
    int themeNumber = 0;  // 0 to 2
    UiText* txtTheme = nullptr;
    UiText* txtCamera = nullptr;
    UiText* txtMelee = nullptr;
    UiText* txtRange = nullptr;
    UiText* txtSkill = nullptr;
    UiText* txtLevel = nullptr;
    UiText* txtLevelBonus = nullptr;
    UiText* txtLevelChallenge = nullptr;

    void Build() override;
    void OnShow() override;
    void Refresh();

    void StepMelee(int delta);
    void StepRange(int delta);
    void StepSkill(int delta);
    void StepMeleeBack() { StepMelee(-1); }
    void StepMeleeOn() { StepMelee(1); }
    void StepRangeBack() { StepRange(-1); }
    void StepRangeOn() { StepRange(1); }
    void StepSkillBack() { StepSkill(-1); }
    void StepSkillOn() { StepSkill(1); }
    void StepTheme(int delta);
    void StepThemeBack() { StepTheme(-1); }
    void StepThemeOn() { StepTheme(1); }
    void SelectTheme();
    void CameraLarger();
    void CameraSmaller();
    void ClearEnemies();
    void ClearOwnUnits();
    void Fight();
    void UnlockSkill();

private:
    UiButton* AddButton(const std::string& name, const std::string& label, float x, float y,
                        float w, void (PopupCheat::*action)());
};

}  // namespace mf

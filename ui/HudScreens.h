#pragma once

// The battle scene's HUD and popups as the match controller and the purchase reach them: the
// progress strip, the HUD's start and buttons, "New character", the challenge screen, the reward
// wheel, notices and the next scene. Whatever it needs to find (the HUD, the popup layer) it
// looks up in the running scene, since both are rebuilt with every match.

#include "services/IScreens.h"

namespace mf {

class HudScreens final : public IScreens {
public:
    int LevelMarkers() const override;
    std::optional<CanvasArea> BoardArea() const override;
    void NotesChanged() override;
    void HudResetColor() override;
    void HudInit() override;
    bool HudStart() override;
    void HudMovePlayButtonToStart() override;
    void HudHideShopButton() override;
    void HudButtons(bool showButtons, bool showCheat) override;
    void CleanScene() override;
    bool IsPopupOpen() const override;
    void OpenNewCharacter(ItemID id) override;
    void OpenChallengeMode() override;
    void OpenSpin(bool isWin, int reward) override;
    bool OfferBonusLevel() override;
    void OpenNotice(std::string_view title, std::string_view text) override;
    void LoadScene(std::string_view scene) override;
};

}  // namespace mf

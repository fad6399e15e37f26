#pragma once

// The HUD and the screen opener as the match controller and the purchase use them: the progress
// strip, the HUD's own set-up and battle start, the buttons, the popups a match opens ("New
// character", the challenge screen, the reward wheel, a notice) and the scene it loads next.
// The battle scene's HUD implements it; NullScreens is the choice of runs without a HUD (the
// board alone, tests), RecordingScreens of tests that check what was opened.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ItemID.h"

namespace mf {

class IScreens {
public:
    virtual ~IScreens() = default;

    // The progress strip's marker count and its redraw.
    virtual int LevelMarkers() const = 0;
    // The part of the interface canvas (960 units tall, y from the top) that the HUD's buttons
    // leave to the board, or none without a HUD.
    struct CanvasArea {
        float x = 0, y = 0, w = 0, h = 0;
    };
    virtual std::optional<CanvasArea> BoardArea() const = 0;
    virtual void NotesChanged() = 0;
    virtual void HudResetColor() = 0;
    // The HUD's own set-up, the last step of the match's start.
    virtual void HudInit() = 0;
    // Starts the battle through the HUD (its OnStart); false when there is no HUD to do it, and
    // the match starts the battle itself.
    virtual bool HudStart() = 0;
    virtual void HudMovePlayButtonToStart() = 0;
    virtual void HudHideShopButton() = 0;
    virtual void HudButtons(bool showButtons, bool showCheat) = 0;
    // Every live object of the scene back to its pool.
    virtual void CleanScene() = 0;

    virtual bool IsPopupOpen() const = 0;
    virtual void OpenNewCharacter(ItemID id) = 0;
    virtual void OpenChallengeMode() = 0;
    virtual void OpenSpin(bool isWin, int reward) = 0;
    // Offers the bonus level of the current level when it has one not yet played (opens its
    // popup); whether it did.
    virtual bool OfferBonusLevel() = 0;
    virtual void OpenNotice(std::string_view title, std::string_view text) = 0;
    virtual void LoadScene(std::string_view scene) = 0;
};

class NullScreens : public IScreens {
public:
    int LevelMarkers() const override { return 7; }
    std::optional<CanvasArea> BoardArea() const override { return std::nullopt; }
    void NotesChanged() override {}
    void HudResetColor() override {}
    void HudInit() override {}
    bool HudStart() override { return false; }
    void HudMovePlayButtonToStart() override {}
    void HudHideShopButton() override {}
    void HudButtons(bool, bool) override {}
    void CleanScene() override {}
    bool IsPopupOpen() const override { return false; }
    void OpenNewCharacter(ItemID) override {}
    void OpenChallengeMode() override {}
    void OpenSpin(bool, int) override {}
    bool OfferBonusLevel() override { return false; }
    void OpenNotice(std::string_view, std::string_view) override {}
    void LoadScene(std::string_view) override {}
};

// Keeps what the match opened or loaded, for tests.
class RecordingScreens final : public NullScreens {
public:
    std::vector<std::pair<bool, int>> spins;  // (isWin, reward)
    std::vector<std::string> scenes;
    std::vector<ItemID> newCharacters;
    std::vector<std::string> notices;  // "title/text"
    int challengeModes = 0;
    int bonusOffers = 0;
    bool offerBonus = false;  // what OfferBonusLevel answers
    int hudStarts = 0;
    bool hudStartsBattle = false;  // what HudStart answers
    int levelMarkers = 7;          // what LevelMarkers answers

    int LevelMarkers() const override { return levelMarkers; }
    bool HudStart() override {
        ++hudStarts;
        return hudStartsBattle;
    }
    void OpenNewCharacter(ItemID id) override { newCharacters.push_back(id); }
    void OpenChallengeMode() override { ++challengeModes; }
    void OpenSpin(bool isWin, int reward) override { spins.emplace_back(isWin, reward); }
    bool OfferBonusLevel() override {
        ++bonusOffers;
        return offerBonus;
    }
    void OpenNotice(std::string_view title, std::string_view text) override {
        notices.push_back(std::string(title) + "/" + std::string(text));
    }
    void LoadScene(std::string_view scene) override { scenes.emplace_back(scene); }
};

}  // namespace mf

// The lucky spin that closes every normal and bonus level: an arrow turns over eight multiplier
// segments; "No thanks" takes the plain reward, the claim button stops the arrow and, after a
// rewarded advertisement, pays the reward times the segment under it, as flying coins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "core/ItemID.h"
#include "engine/Routine.h"
#include "ui/Popup.h"

namespace mf {

class ConfettiBurst;
class UiText;

class PopupSpin : public Popup {
public:
    static constexpr int kSegments = 8;
    // The wheel's captions (ours to author): x2 to x5, with at least one x5.
    std::array<std::string, kSegments> captions{"x2", "x3", "x5", "x2", "x4", "x3", "x2", "x4"};
    std::array<int, kSegments> muls{};
    float arrowAngle = 0;  // degrees, local, 0..360 (counter-clockwise positive)
    float rotateSpeed = 7;
    int reward = 0;
    int mulReward = 0;
    int spinIdx = -1;
    bool isWin = false;
    bool isContinue = false;
    bool isRotate = false;
    ItemID heroID = ItemID::Danh_Gan_1;
    bool paid = false;

    UiButton* btnClaim = nullptr;
    UiButton* btnNoThanks = nullptr;
    UiText* txtEarn = nullptr;
    UiText* txtReward = nullptr;
    UiText* txtTitle = nullptr;
    UiElement* coinIcon = nullptr;
    // The developer's bonus level to play next (-1: none); the very switch the match controller
    // reads when it builds a bonus stage.
    static inline int& cheatLevelBonus = GameManager::debugLevelBonus;

    // The number a caption means: the text with every "x" removed; 1 when that is no number.
    static int ParseMultiplier(const std::string& caption);
    // The segment under the arrow for a local angle.
    static int SegmentAt(float angle);

    void Build() override;
    void SetData(bool win, int coins);
    void OnShow() override;
    void Close() override;
    void Update() override;

    void OnClaim();
    void OnNoThanks();
    // Pays claimGold: the store is credited at once; min(claimGold / 50, 10) icons fly to the
    // counter, each showing 50 more, the rest shown at the end; then the popup closes.
    void Pay(int claimGold);

private:
    void SetSegment(int seg);
    Routine ShowNoThanksLater();
    Routine Confetti();
    void ChooseHero();

    // The win's confetti bursts ("fx_hoa_giay"): children of the panel drawn before its other
    // parts, so the paper falls behind the captions and the wheel, never over them.
    std::vector<ConfettiBurst*> confetti_;
    unsigned confettiSeed_ = 1;
};

}  // namespace mf

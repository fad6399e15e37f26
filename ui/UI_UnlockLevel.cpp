/*
 * Fills one row that tells what a level grants and whether the hero has reached it. Build creates
 * the widgets and must run first; SetData then compares the hero's level with the table entry and
 * either hides the row or sets its text, colours and lock marker together. The row can be filled
 * again at any time, as SetData also turns a hidden row back on.
 */
#include "ui/UI_UnlockLevel.h"

#include <cmath>
#include <string>

#include "characters/UpgradeData.h"
#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/UserHero.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr Color kReachedColour = HexColor(0x7CFC8A);
constexpr Color kLockColour = HexColor(0x8A90A6);
// Indexed by the reached state: 0 is a locked row, 1 a reached one.
const Color kBgSprites[2] = {HexColor(0x24305A), HexColor(0x2F6B3A)};

// Percent modifiers are stored as fractions, so 0.1 becomes "10%". Rounding instead of truncating
// keeps a float just under a whole number from losing one. Other whole values are written without
// decimals.
std::string ValueText(const AttributeModify& a) {
    if (a.modifyType == ModifyType::Percent)
        return std::to_string(int(std::lround(a.value * 100))) + "%";
    const float v = a.value;
    return v == std::floor(v) ? std::to_string(int(v)) : std::to_string(v);
}
}  // namespace

// The text width of width - 136 leaves out 46 units before the text, 80 for the lock marker and
// its 10 unit margin: a row of 400 gives the text 264.
void UI_UnlockLevel::Build(GameObject& parent, int index, float width, float y) {
    bg = UiFactory::Image(parent, "unlockLevel" + std::to_string(index), {0.5f, 0}, {0, y},
                          {width, 44}, kBgSprites[0], 12);
    bg->pivot = {0.5f, 0};
    GameObject& g = bg->gameObject();
    icon = UiFactory::Image(g, "attrIcon", {0, 0.5f}, {10, 0}, {28, 28}, kLockColour, 14);
    icon->pivot = {0, 0.5f};
    // Narrow phones give the row about 400 units: the text keeps clear of the lock marker.
    text = UiFactory::Text(g, "txtUnlock", "", {0, 0.5f}, {46, 0}, {width - 136, 30},
                           width < 440 ? 17 : 20);
    text->pivot = {0, 0.5f};
    text->align = TextAlign::Left;
    lockObj =
        UiFactory::Text(g, "lockObj", "LOCKED", {1, 0.5f}, {-10, 0}, {80, 26}, 16, kLockColour);
    lockObj->pivot = {1, 0.5f};
}

// Only the phrase is wrapped in the colour tag; the level prefix keeps the text widget's own
// colour.
std::string UI_UnlockLevel::Text(int lv, const std::string& phrase, bool isReached) {
    const Color c = isReached ? kReachedColour : kLockColour;
    return "Lv" + std::to_string(lv) + ": <color=" + ItemType::ToRGBHex(c.r, c.g, c.b) + ">" +
           phrase + "</color>";
}

void UI_UnlockLevel::SetData(const UserHero& record, const UpgradeData* unlockData) {
    const UpgradeRequireData* step =
        unlockData ? unlockData->GetUpLevelRequireData(UpgradeType::Level) : nullptr;
    // The empty check also guards front() below, which is undefined on an empty list. A hidden row
    // keeps its previous level and reached values.
    if (!step || step->attributeModifys.empty()) {
        SetActive(false);
        return;
    }
    SetActive(true);
    level = unlockData->level;
    // Reaching the level exactly counts: a level 10 hero has the level 10 row lit, a level 9 hero
    // does not.
    reached = record.level >= level;
    // Only the first modifier of the step is put into the text.
    const AttributeModify& attr = step->attributeModifys.front();
    icon->color = reached ? UiPalette::White : kLockColour;
    text->text =
        Text(level, "Increase " + ValueText(attr) + " " + ToString(attr.attribute), reached);
    lockObj->gameObject().SetActive(!reached);
    bg->color = kBgSprites[reached ? 1 : 0];
}

void UI_UnlockLevel::SetActive(bool on) {
    bg->gameObject().SetActive(on);
}

}  // namespace mf

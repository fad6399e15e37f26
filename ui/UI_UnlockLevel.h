// One milestone row of the level-up popup: what reaching a level-cap milestone (levels 5, 10 ...)
// grants, as "Lv10: Increase 10% HP", lit once the hero has reached it and locked before.
#pragma once

#include <string>

namespace mf {

class CharacterData;
class GameObject;
class UiElement;
class UiImage;
class UiText;
class UpgradeData;
class UserHero;

class UI_UnlockLevel {
public:
    UiImage* bg = nullptr;
    UiImage* icon = nullptr;
    UiText* text = nullptr;
    UiElement* lockObj = nullptr;
    bool reached = false;
    int level = 0;

    void Build(GameObject& parent, int index, float width, float y);
    // `unlockData` may be null (no table entry at that level): the row is hidden.
    void SetData(const UserHero& record, const UpgradeData* unlockData);
    void SetActive(bool on);

    // The row's text for a modifier: "Lv" + level + ": " + the coloured phrase.
    static std::string Text(int level, const std::string& phrase, bool reached);
};

}  // namespace mf

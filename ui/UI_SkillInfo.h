// The hero screen's active-skill box: the skill's icon, its caption ("Ative Skill"), its name,
// and a lock marker with a dimmed icon while the skill is locked.
#pragma once

#include <string>

namespace mf {

class GameObject;
class UiElement;
class UiImage;
class UiText;

class UI_SkillInfo {
public:
    UiImage* root = nullptr;
    UiImage* icon = nullptr;
    UiText* txtID = nullptr;
    UiText* txtName = nullptr;
    UiElement* lockObj = nullptr;
    std::string sprite;
    bool unlocked = true;

    void Build(GameObject& parent, float width, float y);
    void SetData(const std::string& spriteName, const std::string& caption, const std::string& name,
                 bool isUnlocked);
};

}  // namespace mf

// The evolution popup's stat block: the level cap now and after the evolution (two bars and
// "MAX LEVEL: " with the new cap), and damage and hit points of the evolved hero with their
// gain over the hero as it is.
#pragma once

namespace mf {

class GameObject;
class UiImage;
class UiText;
class UserHero;

class EvolveUI {
public:
    UiImage *capBar = nullptr, *capFill = nullptr, *addedFill = nullptr;
    UiText* txtCap = nullptr;
    UiText *txtDmg = nullptr, *txtDmgPlus = nullptr, *txtHp = nullptr, *txtHpPlus = nullptr;
    float capPart = 0, addedPart = 0;

    void Build(GameObject& parent, float width, float y);
    void SetData(const UserHero& record, bool afterEvovle);
};

}  // namespace mf

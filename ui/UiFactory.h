// Builds the game's widgets in code with its look (panel colours, rounded buttons with labels),
// so every screen is laid out the same way.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/Vec2.h"
#include "engine/render/Color.h"

namespace mf {

class GameObject;
class Scene;
class UiButton;
class UiElement;
class UiImage;
class UiText;
class UiCanvas;

struct UiPalette {
    static constexpr Color Panel = HexColor(0x2B3A67);
    static constexpr Color PanelLight = HexColor(0x3E5295);
    static constexpr Color Header = HexColor(0xF2A541);
    static constexpr Color Green = HexColor(0x4CB944);
    static constexpr Color Blue = HexColor(0x3F88C5);
    static constexpr Color Red = HexColor(0xD1495B);
    static constexpr Color Gold = HexColor(0xFFD23F);
    static constexpr Color Grey = HexColor(0x6C757D);
    static constexpr Color Dim = Color(0, 0, 0, 0.6f);
    static constexpr Color White = Color(1, 1, 1, 1);
};

// Where a button's advertisement icon sits: a `side` square at `at` from the button's left edge,
// centred up and down. Caption() moves the button's caption to `at`, clear of the icon, and makes
// it `width` wide (and `fontSize` large, unless 0).
struct AdIconPlace {
    explicit AdIconPlace(Vec2 at, float side = 40, std::string name = "adIcon")
        : at(at), side(side), name(std::move(name)) {}
    AdIconPlace& Caption(Vec2 captionAt, float width, float fontSize = 0) {
        this->captionAt = captionAt;
        captionWidth = width;
        captionFont = fontSize;
        return *this;
    }

    Vec2 at;
    float side;
    std::string name;
    std::optional<Vec2> captionAt;
    float captionWidth = 0;
    float captionFont = 0;
};

class UiFactory {
public:
    static GameObject* Canvas(Scene& scene, const std::string& name, int sortingOrder);
    // A child object with a plain element (a group) of the given placement.
    static UiElement* Group(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                            Vec2 size);
    static UiElement* Stretch(GameObject& parent, const std::string& name, float margin = 0);
    static UiImage* Image(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                          Vec2 size, Color color, float radius = 0);
    static UiText* Text(GameObject& parent, const std::string& name, const std::string& text,
                        Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                        Color color = UiPalette::White);
    // A rounded button with a centred label child named "<name>Label".
    static UiButton* Button(GameObject& parent, const std::string& name, const std::string& label,
                            Vec2 anchor, Vec2 pos, Vec2 size, Color color, float fontSize = 30);
    static UiText* LabelOf(UiButton& button);
    // The advertisement's video icon: a `side` square at `at` from the parent's left edge.
    static UiImage* AdIcon(GameObject& parent, const std::string& name, Vec2 at, float side);
    // A button whose tap plays an advertisement: Button() with the video icon at its left end;
    // `iconOut`, when given, receives the icon.
    static UiButton* AdButton(GameObject& parent, const std::string& name, const std::string& label,
                              Vec2 anchor, Vec2 pos, Vec2 size, Color color, float fontSize,
                              const AdIconPlace& icon, UiImage** iconOut = nullptr);
};

}  // namespace mf

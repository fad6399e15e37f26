/*
 * Creates UI objects under a scene or a parent, attaches one component to each and fills in its
 * placement and look before returning it. The simple builders stand alone, while the button
 * builders stack on them: a button is a box with a text child, and the advertisement variant adds
 * an icon child and may then rearrange that text. Nothing is kept between calls, so callers hold
 * on to the returned pointers.
 */
#include "ui/UiFactory.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/UiArt.h"

namespace mf {

GameObject* UiFactory::Canvas(Scene& scene, const std::string& name, int order) {
    GameObject* go = scene.CreateGameObject(name);
    go->AddComponent<UiCanvas>()->sortingOrder = order;
    go->SetSortingLayerName("UI");
    return go;
}

UiElement* UiFactory::Group(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                            Vec2 size) {
    GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
    auto* e = go->AddComponent<UiElement>();
    e->Place(anchor, pos, size);
    return e;
}

// Place() is not called here, so anchor, position and size keep the element's defaults.
UiElement* UiFactory::Stretch(GameObject& parent, const std::string& name, float margin) {
    GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
    auto* e = go->AddComponent<UiElement>();
    e->stretch = true;
    e->margin = margin;
    return e;
}

UiImage* UiFactory::Image(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                          Vec2 size, Color color, float radius) {
    GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
    auto* e = go->AddComponent<UiImage>();
    e->Place(anchor, pos, size);
    e->color = color;
    e->radius = radius;
    return e;
}

UiText* UiFactory::Text(GameObject& parent, const std::string& name, const std::string& text,
                        Vec2 anchor, Vec2 pos, Vec2 size, float fontSize, Color color) {
    GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
    auto* t = go->AddComponent<UiText>();
    t->Place(anchor, pos, size);
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

// The label's width is the larger of two insets: a 200-wide button gives 192 (8 less), a 60-wide
// one gives 54 (90%), and they meet at 80.
UiButton* UiFactory::Button(GameObject& parent, const std::string& name, const std::string& label,
                            Vec2 anchor, Vec2 pos, Vec2 size, Color color, float fontSize) {
    GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
    auto* b = go->AddComponent<UiButton>();
    b->Place(anchor, pos, size);
    b->color = color;
    // Corner radius and outline are worked out once: a height of 80 gives radius 24. Changing the
    // size or colour later leaves both as they were.
    b->radius = size.y * 0.3f;
    b->outline = Scaled(color, 0.55f);
    b->outlineWidth = 3;
    // A label longer than its button is drawn smaller, a little inside the button's edges.
    auto* t = Text(*go, name + "Label", label, {0.5f, 0.5f}, {0, 0},
                   {std::max(size.x - 8, size.x * 0.9f), size.y}, fontSize);
    t->outline = true;
    t->fitWidth = true;
    return b;
}

// Looks at direct children only and returns the first with a UiText, or null if there is none.
UiText* UiFactory::LabelOf(UiButton& button) {
    for (Transform* c : button.transform().children())
        if (auto* t = c->gameObject().GetComponent<UiText>()) return t;
    return nullptr;
}

UiImage* UiFactory::AdIcon(GameObject& parent, const std::string& name, Vec2 at, float side) {
    // The image's own fill has zero alpha, leaving the picture to the painter.
    UiImage* icon = Image(parent, name, {0, 0.5f}, at, {side, side}, Color(0, 0, 0, 0));
    icon->painter = [](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, ItemID::Ads, r); };
    return icon;
}

UiButton* UiFactory::AdButton(GameObject& parent, const std::string& name, const std::string& label,
                              Vec2 anchor, Vec2 pos, Vec2 size, Color color, float fontSize,
                              const AdIconPlace& icon, UiImage** iconOut) {
    UiButton* b = Button(parent, name, label, anchor, pos, size, color, fontSize);
    UiImage* mark = AdIcon(b->gameObject(), icon.name, icon.at, icon.side);
    if (iconOut) *iconOut = mark;
    // Without a caption position the label stays as Button() placed it, and captionWidth and
    // captionFont are ignored.
    if (UiText* caption = icon.captionAt ? LabelOf(*b) : nullptr) {
        // The label is anchored at the button's centre, so this offset counts from there, unlike
        // the icon's, which counts from the left edge.
        caption->pos = *icon.captionAt;
        caption->size.x = icon.captionWidth;
        if (icon.captionFont > 0) caption->fontSize = icon.captionFont;
    }
    return b;
}

}  // namespace mf

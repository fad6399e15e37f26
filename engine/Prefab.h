// A template as data: a JSON object tree naming each object's fields, components and children.
// Instantiate builds a fresh GameObject tree; Awake/OnEnable run once the whole tree is built.
//
//   { "name": "Bullet", "active": true, "tag": "Untagged", "layer": "Default" (or 0),
//     "sortingLayer": "Default", "sortingOrder": 0,
//     "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider2D", "size": [0.2, 0.2], "isTrigger": true },
//                     { "type": "Bullet", "speed": 10 } ],
//     "children": [ { "name": "Trail", ... } ] }
//
// Every key is optional except "name"; unknown keys are errors.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/JsonReader.h"

namespace mf {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

class Prefab {
public:
    // The reader points at the root object of the prefab (a file's root or a member of one).
    explicit Prefab(JsonReader root);
    // Loads the asset with this key (AssetLoader).
    static Prefab Load(std::string_view key);

    const std::string& name() const { return name_; }
    const JsonReader& json() const { return root_; }

    // Builds the tree in `scene` under `parent`. AssetError (file, JSON path, reason) on an
    // unknown component or a bad field; nothing is left in the scene then. With
    // activate = false the root is left inactive (no Awake runs).
    GameObject* Instantiate(Scene& scene, Transform* parent = nullptr, bool activate = true) const;
    GameObject* Instantiate(Scene& scene, Transform* parent, bool activate,
                            const ComponentRegistry& registry) const;
    // Builds the prefab once, inactive, in a scratch scene: every error Instantiate would raise.
    void Validate(const ComponentRegistry& registry) const;
    void Validate() const;

private:
    JsonReader root_;
    std::string name_;
};

}  // namespace mf

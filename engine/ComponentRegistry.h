// Maps a component type name used in prefab JSON to a factory that adds the component to an
// object and reads its fields. Each layer registers its types explicitly at start-up
// (RegisterEngineComponents, the game's RegisterCoreComponents, ...): no static-initialiser
// self-registration, which static libraries drop.
//
//   registry.Register<Bullet>("Bullet", [](Bullet& b, PrefabReader& r) {
//       r.ReadOptional("speed", b.speed);
//       r.Ref("trail", b.trail);               // "Body/Trail": a path inside the prefab
//   });
//
// Keys of the component object that the reader never asked for are errors (typos).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/JsonReader.h"

namespace mf {

class PrefabReader;

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&, PrefabReader&)>;

    template <class T>
    void Register(std::string typeName, std::function<void(T&, PrefabReader&)> read = {});
    bool Has(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;
    // Adds the component named by the reader's "type" to `object` and reads its fields;
    // AssetError on an unknown type or a bad field.
    Component* Create(GameObject& object, PrefabReader& reader) const;

    // The process-wide registry (prefabs use it unless given another).
    static ComponentRegistry& global();

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Registers the engine's own components: BoxCollider2D, Rigidbody2D, Camera.
void RegisterEngineComponents(ComponentRegistry& registry);

// A JsonReader over one component's JSON object that also resolves references to objects of
// the prefab being built. It records the keys it was asked for.
class PrefabReader : public JsonReader {
public:
    PrefabReader(const JsonReader& node, GameObject& self, GameObject& root,
                 std::vector<std::function<void()>>& deferred);

    GameObject& self() const { return *self_; }
    GameObject& root() const { return *root_; }

    template <class T>
    T Get(std::string_view key) const {
        Touch(key);
        return JsonReader::Get<T>(key);
    }
    template <class T>
    T Get(std::string_view key, T fallback) const {
        Touch(key);
        return JsonReader::Get<T>(key, fallback);
    }
    template <class T>
    void Read(std::string_view key, T& out) const {
        Touch(key);
        JsonReader::Read(key, out);
    }
    template <class T>
    bool ReadOptional(std::string_view key, T& out) const {
        Touch(key);
        return JsonReader::ReadOptional(key, out);
    }
    bool Has(std::string_view key) const {
        Touch(key);
        return JsonReader::Has(key);
    }
    JsonReader Child(std::string_view key) const {
        Touch(key);
        return JsonReader::Child(key);
    }
    std::optional<JsonReader> Optional(std::string_view key) const {
        Touch(key);
        return JsonReader::Optional(key);
    }

    // A reference to an object of the prefab, written as a path of child names from the
    // prefab root ("" or "." is the root itself, "Body/Gun" a grandchild). T is GameObject,
    // Transform or a component type (the first such component on that object). Resolved
    // after the whole tree is built; an optional key left out leaves `out` unchanged.
    template <class T>
    void Ref(std::string_view key, T*& out, bool required = false);
    template <class T>
    void RefList(std::string_view key, std::vector<T*>& out);

    // Marks a key as used without reading it.
    void Touch(std::string_view key) const;
    const std::vector<std::string>& touched() const { return touched_; }

private:
    static GameObject* ResolvePath(GameObject& root, const JsonReader& at, const std::string& path);
    template <class T>
    static T* ResolveAs(GameObject& root, const JsonReader& at, const std::string& path);

    GameObject* self_;
    GameObject* root_;
    std::vector<std::function<void()>>* deferred_;
    mutable std::vector<std::string> touched_;
};

// ---- templates ----

template <class T>
void ComponentRegistry::Register(std::string typeName,
                                 std::function<void(T&, PrefabReader&)> read) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    factories_[std::move(typeName)] = [read = std::move(read)](GameObject& go,
                                                               PrefabReader& r) -> Component* {
        T* c = go.AddComponent<T>();
        if (read) read(*c, r);
        return c;
    };
}

template <class T>
T* PrefabReader::ResolveAs(GameObject& root, const JsonReader& at, const std::string& path) {
    GameObject* go = ResolvePath(root, at, path);
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &go->transform();
    } else {
        T* c = go->GetComponent<T>();
        if (!c) at.Fail("object \"" + path + "\" has no component of the expected type");
        return c;
    }
}

template <class T>
void PrefabReader::Ref(std::string_view key, T*& out, bool required) {
    Touch(key);
    std::optional<JsonReader> node =
        required ? std::optional<JsonReader>(JsonReader::Child(key)) : JsonReader::Optional(key);
    if (!node) return;
    std::string path = node->As<std::string>();
    T** target = &out;
    JsonReader at = *node;
    GameObject* root = root_;
    deferred_->push_back([root, at, path, target] { *target = ResolveAs<T>(*root, at, path); });
}

template <class T>
void PrefabReader::RefList(std::string_view key, std::vector<T*>& out) {
    Touch(key);
    std::optional<JsonReader> node = JsonReader::Optional(key);
    if (!node) return;
    std::vector<JsonReader> elements = node->Elements();
    std::vector<T*>* target = &out;
    GameObject* root = root_;
    deferred_->push_back([root, elements, target] {
        target->clear();
        for (const JsonReader& e : elements)
            target->push_back(ResolveAs<T>(*root, e, e.As<std::string>()));
    });
}

}  // namespace mf

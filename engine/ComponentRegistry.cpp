/*
 * Turns one component's JSON object into a live component. Create looks up the "type" string, and
 * the factory stored under it adds the component to the object and runs its field reader. The
 * reader notes each key it is asked for and Create then rejects the keys left over, so one
 * PrefabReader serves one component. References are resolved by ResolvePath from callbacks queued
 * on the deferred list, which have to run once the object tree is complete.
 */
#include "engine/ComponentRegistry.h"

#include <algorithm>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Rigidbody2D.h"
#include "engine/Transform.h"

namespace mf {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : factories_) out.push_back(k);
    return out;
}

Component* ComponentRegistry::Create(GameObject& object, PrefabReader& reader) const {
    // Get also marks "type" as touched; otherwise the check below would reject it as an unknown
    // field.
    std::string type = reader.Get<std::string>("type");
    auto it = factories_.find(type);
    if (it == factories_.end()) reader.FailAt("type", "unknown component type \"" + type + "\"");
    // The factory attaches the component before reading its fields, so a field error is raised
    // with it already on the object.
    Component* c = it->second(object, reader);
    if (reader.IsObject()) {
        for (const std::string& key : reader.Keys()) {
            const auto& t = reader.touched();
            if (std::find(t.begin(), t.end(), key) == t.end())
                reader.FailAt(key, "unknown field \"" + key + "\" of " + type);
        }
    }
    return c;
}

PrefabReader::PrefabReader(const JsonReader& node, GameObject& self, GameObject& root,
                           std::vector<std::function<void()>>& deferred)
    : JsonReader(node), self_(&self), root_(&root), deferred_(&deferred) {}

void PrefabReader::Touch(std::string_view key) const {
    // A key read twice is listed once.
    if (std::find(touched_.begin(), touched_.end(), key) == touched_.end())
        touched_.emplace_back(key);
}

GameObject* PrefabReader::ResolvePath(GameObject& root, const JsonReader& at,
                                      const std::string& path) {
    // Both spellings of the root are settled here, without asking Find.
    if (path.empty() || path == ".") return &root;
    Transform* t = root.transform().Find(path);
    if (!t) at.Fail("no object \"" + path + "\" in this prefab");
    return &t->gameObject();
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, PrefabReader& r) {
        r.ReadOptional("size", c.size);
        r.ReadOptional("offset", c.offset);
        r.ReadOptional("isTrigger", c.isTrigger);
        bool enabled = true;
        // Goes through SetEnabled because the scene has to hear of the change when the component
        // is already awake.
        if (r.ReadOptional("enabled", enabled)) c.SetEnabled(enabled);
    });
    registry.Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& b, PrefabReader& r) {
        if (auto t = r.Optional("bodyType")) {
            b.bodyType = t->AsEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                                     {"Kinematic", RigidbodyType2D::Kinematic},
                                                     {"Static", RigidbodyType2D::Static}},
                                                    false);
        }
        r.ReadOptional("velocity", b.velocity);
        r.ReadOptional("mass", b.mass);
        r.ReadOptional("drag", b.drag);
        r.ReadOptional("gravityScale", b.gravityScale);
        r.ReadOptional("bounciness", b.bounciness);
        r.ReadOptional("bounceTag", b.bounceTag);
        r.ReadOptional("simulated", b.simulated);
        // Checked after the reads, so it covers the default mass as well as one from the JSON: 0
        // fails, 0.5 passes.
        if (b.mass <= 0.0f) r.FailAt("mass", "mass must be above 0");
    });
    registry.Register<Camera>("Camera", [](Camera& c, PrefabReader& r) {
        r.ReadOptional("orthographicSize", c.orthographicSize);
        r.ReadOptional("aspect", c.aspectOverride);
        r.ReadOptional("backgroundColor", c.backgroundColor);
        r.ReadOptional("depth", c.depth);
        if (c.orthographicSize <= 0.0f)
            r.FailAt("orthographicSize", "orthographicSize must be above 0");
    });
}

}  // namespace mf

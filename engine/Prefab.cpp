/*
 * Turns a JSON description into a tree of game objects with components. Builder creates each
 * object, sets its fields, then creates its components and recurses into its children. Deferred
 * steps run after the whole tree exists, and only then may the root become active. Any exception
 * destroys the partial tree before passing on to the caller. Validate uses the same path with a
 * temporary scene, so it checks what a real instantiation would.
 */
#include "engine/Prefab.h"

#include <functional>
#include <vector>

#include "engine/AssetLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"

namespace mf {

namespace {
// State for one instantiation. It refers to the scene and registry without owning them, and root
// stays null until the first object is created.
struct Builder {
    Scene& scene;
    const ComponentRegistry& registry;
    std::vector<std::function<void()>> deferred;
    GameObject* root = nullptr;

    GameObject* Build(const JsonReader& node, Transform* parent) {
        if (!node.IsObject())
            node.Fail("expected an object (a prefab object), found " + node.KindName());
        node.RejectUnknownKeys({"name", "active", "tag", "layer", "sortingLayer", "sortingOrder",
                                "position", "rotation", "scale", "components", "children"});
        GameObject* go = scene.CreateGameObject(node.Get<std::string>("name"), parent);
        // The first call makes the root, since children are built by recursion. Its own "active"
        // value is not applied here; Instantiate reads it at the end.
        if (!root) {
            root = go;
            go->SetActive(false);  // Awake runs once the whole tree is built
        } else if (!node.Get("active", true)) {
            go->SetActive(false);
        }
        if (auto t = node.Optional("tag")) go->SetTag(t->As<std::string>());
        if (auto l = node.Optional("layer")) {
            int layer;
            // A layer is given by name or by number. "Water" and 4 give the same result under the
            // built-in names.
            if (l->json().is_string()) {
                layer = LayerMask::NameToLayer(l->As<std::string>());
                if (layer < 0) l->Fail("unknown layer \"" + l->As<std::string>() + "\"");
            } else {
                layer = l->As<int>();
                if (layer < 0 || layer > 31) l->Fail("a layer number is 0 to 31");
            }
            go->SetLayer(layer);
        }
        if (auto s = node.Optional("sortingLayer")) {
            std::string name = s->As<std::string>();
            // Names are checked only when more than one sorting layer exists; until then any name
            // is accepted.
            if (SortingLayer::layers().size() > 1 && !SortingLayer::IsValid(name))
                s->Fail("unknown sorting layer \"" + name + "\"");
            go->SetSortingLayerName(name);
        }
        if (auto o = node.Optional("sortingOrder")) go->SetSortingOrder(o->As<int>());
        if (auto p = node.Optional("position")) go->transform().SetLocalPosition(p->As<Vec3>());
        if (auto r = node.Optional("rotation")) go->transform().SetLocalRotation(r->As<float>());
        if (auto s = node.Optional("scale")) go->transform().SetLocalScale(s->As<Vec3>());
        if (auto comps = node.Optional("components")) {
            for (const JsonReader& c : comps->Elements()) {
                if (!c.IsObject()) c.Fail("expected a component object, found " + c.KindName());
                // Components are created before this object's children, so work that needs the
                // finished tree has to go through deferred.
                PrefabReader reader(c, *go, *root, deferred);
                registry.Create(*go, reader);
            }
        }
        if (auto children = node.Optional("children")) {
            for (const JsonReader& c : children->Elements()) Build(c, &go->transform());
        }
        return go;
    }
};
}  // namespace

Prefab::Prefab(JsonReader root) : root_(std::move(root)) {
    if (!root_.IsObject()) root_.Fail("a prefab is an object, found " + root_.KindName());
    // Reading the name here makes a prefab without a usable one fail at construction, not at the
    // first Instantiate.
    name_ = root_.Get<std::string>("name");
}

Prefab Prefab::Load(std::string_view key) {
    return Prefab(AssetLoader::Load(key));
}

GameObject* Prefab::Instantiate(Scene& scene, Transform* parent, bool activate) const {
    return Instantiate(scene, parent, activate, ComponentRegistry::global());
}

GameObject* Prefab::Instantiate(Scene& scene, Transform* parent, bool activate,
                                const ComponentRegistry& registry) const {
    Builder b{scene, registry, {}, nullptr};
    try {
        b.Build(root_, parent);
        // Runs while the root is still inactive, so deferred work finishes before activation.
        for (auto& resolve : b.deferred) resolve();
    } catch (...) {
        // root is null if the failure came before the first object was made, and then there is
        // nothing to destroy.
        if (b.root) scene.DestroyImmediate(b.root);
        throw;
    }
    // Both the caller and the prefab must want it active; a missing "active" key counts as true.
    if (activate && root_.Get("active", true)) b.root->SetActive(true);
    return b.root;
}

void Prefab::Validate(const ComponentRegistry& registry) const {
    Scene scratch("validate " + name_);
    // Passing false for activate keeps the trial root inactive, and the scratch scene ends with
    // this call.
    Instantiate(scratch, nullptr, false, registry);
}

void Prefab::Validate() const {
    Validate(ComponentRegistry::global());
}

}  // namespace mf

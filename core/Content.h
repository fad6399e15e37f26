#pragma once

// The content registry: holds the templates of everything the game makes at run time, finds
// them by name, by component kind or by ItemID, and makes live instances of them. Templates are
// data: every file under assets/Content/ holds {"templates": [prefab, ...]}, each prefab in the
// format of engine/Prefab.h, for example
//   {"templates": [{"name": "Fx_Merge", "components": [
//       {"type": "Item", "id": "Fx_Merge", "autoKill": true, "liveTime": 0.5}]}]}
// (Item also takes "isQuery" and "queryIndexs": ["AllEnemy", "Enemy", "Player", "AllCharacter"]).
//
// The registry is a component placed in the scene; the last one created is `main`, and every
// static lookup goes through it (nothing, or an empty list, when there is none).

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ILiveContent.h"
#include "core/SceneAssistant.h"
#include "engine/AssetError.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Vec3.h"

namespace mf {

class ComponentRegistry;
class ContentPoolable;

class Content : public SceneAssistant<Content> {
public:
    // One template of the registry.
    struct Item {
        GameObject* item = nullptr;
        std::string path;  // where it was read: "Content/effects.json#/templates/3"
    };

    std::vector<Item> cItems;
    // Template name -> template, built by Initialize.
    std::unordered_map<std::string, GameObject*> content;
    bool initialized = false;
    std::string key;

    Content();
    ~Content() override;

    void Awake() override;

    // Adds the templates of one content file; AssetError (file, path, reason) on a bad file.
    void AddTemplates(const JsonReader& file);
    // Adds the templates of every file under the folder, in key order.
    void LoadFolder(std::string_view folderKey = "Content");

    // Drops missing templates and indexes the rest by name (a duplicate name is logged and the
    // first one kept).
    virtual void Initialize();
    // This registry as the pooling one, or null (a plain registry).
    virtual ContentPoolable* AsPoolable() { return nullptr; }
    static bool IsInitialized() { return main && main->initialized; }

    // Every error of the content files under the folder: duplicate names, unknown components,
    // bad fields (an unknown ItemID, ...), an ItemID given to two templates.
    static std::vector<AssetError> Validate(std::string_view folderKey = "Content");
    static std::vector<AssetError> Validate(const std::vector<JsonReader>& files);

    // Templates.
    static GameObject* GetTemplate(std::string_view key);
    template <class T>
    static T* GetTemplate(std::string_view key) {
        GameObject* t = GetTemplate(key);
        return t ? t->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetTemplate(const std::function<bool(const T&)>& condition) {
        if (!Ready()) return nullptr;
        for (const Item& e : main->cItems)
            if (T* t = e.item->GetComponent<T>())
                if (!condition || condition(*t)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> GetTemplateList(const std::function<bool(const T&)>& condition = {}) {
        std::vector<T*> out;
        if (!Ready()) return out;
        for (const Item& e : main->cItems)
            if (T* t = e.item->GetComponent<T>())
                if (!condition || condition(*t)) out.push_back(t);
        return out;
    }

    // New instances that do not enter the live list.
    static GameObject* GetItem(std::string_view key);
    static GameObject* GetItem(std::string_view key, Vec3 position);
    static GameObject* GetItem(std::string_view key, Vec3 position, float rotation);
    template <class T>
    static T* GetItem(std::string_view key) {
        GameObject* go = GetItem(key);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetItem() {
        if (!Ready()) return nullptr;
        for (const Item& e : main->cItems)
            if (e.item->GetComponent<T>()) {
                GameObject* go = main->Spawn(e.item);
                return go ? go->GetComponent<T>() : nullptr;
            }
        return nullptr;
    }

    // A live instance made from the template of `reference`: its original when it is an
    // instance, else the reference itself, which must be a template of the registry; the first
    // template with an L when reference is null.
    template <class L>
    requires std::derived_from<L, ILiveContent>
    static L* Emit(L* reference) {
        if (!Ready()) return nullptr;
        GameObject* tmpl = nullptr;
        if (!reference) {
            for (const Item& e : main->cItems)
                if (e.item->GetComponent<L>()) {
                    tmpl = e.item;
                    break;
                }
            if (!tmpl) return nullptr;
        } else if (reference->original) {
            tmpl = &reference->original->gameObject();
        } else if (main->IsTemplate(&reference->gameObject())) {
            tmpl = &reference->gameObject();
        } else {
            LogWrongReference();
            return nullptr;
        }
        return main->EmitFrom<L>(tmpl);
    }
    // A live instance of the template named `name`.
    template <class L>
    static L* Emit(std::string_view name) {
        static_assert(std::is_base_of_v<ILiveContent, L>, "emitted content is ILiveContent");
        if (!Ready()) return nullptr;
        GameObject* tmpl = GetTemplate(name);
        if (!tmpl) {
            LogWrongName(name);
            return nullptr;
        }
        return main->EmitFrom<L>(tmpl);
    }
    static ILiveContent* Emit(std::string_view name) { return Emit<ILiveContent>(name); }

    // A new object made from a template of the registry (a plain new copy here; the pooling
    // registry recycles).
    virtual GameObject* Spawn(GameObject* refContent);

    // Emits from one of this registry's templates: spawns, names the instance, links it to
    // its original and adds it to the live list.
    template <class L>
    L* EmitFrom(GameObject* tmpl) {
        if (!tmpl->GetComponent<L>() || !tmpl->GetComponent<ILiveContent>()) {
            LogNotLive(tmpl);
            return nullptr;
        }
        GameObject* go = Spawn(tmpl);
        if (!go) return nullptr;
        L* clone = go->GetComponent<L>();
        ILiveContent* live = go->GetComponent<ILiveContent>();
        if (go->name() != tmpl->name()) go->SetName(tmpl->name());
        live->original = tmpl->GetComponent<ILiveContent>();
        ILiveContent::Add(live);
        return clone;
    }

    bool IsTemplate(const GameObject* object) const;
    // The file and JSON path a template came from.
    std::string PathOf(const GameObject* tmpl) const;

protected:
    struct TemplateData {
        Prefab prefab;
        GameObject* object = nullptr;
        ILiveContent* live = nullptr;
        std::string path;
    };

    // Initialises main when needed; false when there is no registry.
    static bool Ready();
    static void LogWrongReference();
    static void LogWrongName(std::string_view name);

    TemplateData* DataOf(const GameObject* tmpl);
    GameObject* Instantiate(const TemplateData& data);

    static void LogNotLive(const GameObject* tmpl);

    std::vector<std::unique_ptr<TemplateData>> templates_;
    std::unordered_map<const GameObject*, std::size_t> templateIndex_;
    GameObject* templateRoot_ = nullptr;
};

}  // namespace mf

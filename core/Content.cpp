/*
 * Turns content files into template objects parked under an inactive root, and makes new objects
 * from them by name or by template pointer. AddTemplates fills three structures in step:
 * templates_ owns the prefab data, templateIndex_ maps a template object to its slot there, and
 * cItems lists the templates for searches. Adding only marks the name index stale; the next static
 * lookup rebuilds it through Ready. GetItem finds a template by name and hands it to the virtual
 * Spawn, so a derived registry decides where the copy comes from. Validate works apart from all
 * this, in a scene of its own, and collects errors instead of stopping at the first.
 */
#include "core/Content.h"

#include <set>

#include "core/Item.h"
#include "engine/AssetLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace mf {

namespace {

// The templates array of a content file, checking the file's own shape.
std::vector<JsonReader> TemplatesOf(const JsonReader& file) {
    if (!file.IsObject()) file.Fail("a content file is an object with a \"templates\" array");
    file.RejectUnknownKeys({"templates"});
    JsonReader list = file.Child("templates");
    if (!list.IsArray()) list.Fail("\"templates\" must be an array of prefabs");
    return list.Elements();
}

}  // namespace

Content::Content() {
    Created(this);
}

Content::~Content() {
    Destroyed(this);
}

void Content::Awake() {
    Initialize();
}

// Builds each template as a real object, so that lookups can inspect its components without making
// a copy. It may be called again at run time; new templates are appended and existing slots keep
// their numbers.
void Content::AddTemplates(const JsonReader& file) {
    if (!templateRoot_) {
        // The root is switched off before anything is put under it, which keeps the templates
        // inactive in the scene.
        templateRoot_ = gameObject().scene().CreateGameObject("[Content templates]");
        templateRoot_->SetActive(false);
    }
    for (const JsonReader& node : TemplatesOf(file)) {
        auto data = std::make_unique<TemplateData>(
            TemplateData{Prefab(node), nullptr, nullptr, file.file() + "#" + node.path()});
        data->object =
            data->prefab.Instantiate(gameObject().scene(), &templateRoot_->transform(), false);
        data->live = data->object->GetComponent<ILiveContent>();
        // The slot number is the size before the push below, so with 4 templates stored the new
        // one gets index 4. Moving the push above this line would make every index one too high.
        templateIndex_[data->object] = templates_.size();
        cItems.push_back({data->object, data->path});
        templates_.push_back(std::move(data));
    }
    // The name index no longer covers all the templates; Ready sees this flag and rebuilds it at
    // the next lookup.
    initialized = false;
}

// An AssetError is not caught here, so a bad file ends the load; the templates added before it
// stay registered.
void Content::LoadFolder(std::string_view folderKey) {
    for (const std::string& k : AssetLoader::List(folderKey)) AddTemplates(AssetLoader::Load(k));
}

void Content::Initialize() {
    // Only cItems shrinks. The entries in templates_ and templateIndex_ stay, because slot numbers
    // must not shift under those who hold them.
    std::erase_if(cItems, [](const Item& e) { return !e.item || e.item->isDestroyed(); });
    content.clear();
    for (const Item& e : cItems) {
        // emplace leaves an existing entry alone, so the first template keeps the name. The later
        // one remains in cItems and can still be found by component type.
        auto [it, added] = content.emplace(e.item->name(), e.item);
        if (!added)
            Log::Error("{}: the template name \"{}\" is already used by {}", e.path, e.item->name(),
                       PathOf(it->second));
    }
    initialized = true;
}

// Every static lookup passes through here first. Initialize is virtual, so a derived registry
// refreshes its own indexes at the same moment.
bool Content::Ready() {
    if (!main) return false;
    if (!main->initialized) main->Initialize();
    return true;
}

GameObject* Content::GetTemplate(std::string_view key) {
    if (!Ready()) return nullptr;
    auto it = main->content.find(std::string(key));
    return it == main->content.end() ? nullptr : it->second;
}

GameObject* Content::GetItem(std::string_view key) {
    GameObject* tmpl = GetTemplate(key);
    return tmpl ? main->Spawn(tmpl) : nullptr;
}

GameObject* Content::GetItem(std::string_view key, Vec3 position) {
    GameObject* go = GetItem(key);
    if (go) go->transform().SetPosition(position);
    return go;
}

GameObject* Content::GetItem(std::string_view key, Vec3 position, float rotation) {
    GameObject* go = GetItem(key, position);
    if (go) go->transform().SetRotation(rotation);
    return go;
}

bool Content::IsTemplate(const GameObject* object) const {
    return templateIndex_.count(object) != 0;
}

Content::TemplateData* Content::DataOf(const GameObject* tmpl) {
    auto it = templateIndex_.find(tmpl);
    return it == templateIndex_.end() ? nullptr : templates_[it->second].get();
}

std::string Content::PathOf(const GameObject* tmpl) const {
    auto it = templateIndex_.find(tmpl);
    return it == templateIndex_.end() ? std::string() : templates_[it->second]->path;
}

GameObject* Content::Instantiate(const TemplateData& data) {
    return data.prefab.Instantiate(gameObject().scene(), nullptr, true);
}

// Accepts only a template of this registry, not an instance made from one; for anything else it
// logs and returns null.
GameObject* Content::Spawn(GameObject* refContent) {
    TemplateData* data = DataOf(refContent);
    if (!data) {
        LogWrongReference();
        return nullptr;
    }
    return Instantiate(*data);
}

void Content::LogWrongReference() {
    Log::Error(
        "This is a wrong reference. Use only original references from Content manager or "
        "instances which was created by original reference.");
}

void Content::LogWrongName(std::string_view name) {
    Log::Error("This is a wrong name. Content manager dosn't contain anything like this. ({})",
               name);
}

void Content::LogNotLive(const GameObject* tmpl) {
    Log::Error("The ref type must be assignable from ILiveContent (template \"{}\")", tmpl->name());
}

// A file that fails to load is recorded and left out, and the rest are still checked together, so
// duplicates are found across files.
std::vector<AssetError> Content::Validate(std::string_view folderKey) {
    std::vector<JsonReader> files;
    std::vector<AssetError> errors;
    for (const std::string& k : AssetLoader::List(folderKey)) {
        try {
            files.push_back(AssetLoader::Load(k));
        } catch (const AssetError& e) {
            errors.push_back(e);
        }
    }
    for (AssetError& e : Validate(files)) errors.push_back(std::move(e));
    return errors;
}

std::vector<AssetError> Content::Validate(const std::vector<JsonReader>& files) {
    std::vector<AssetError> errors;
    std::unordered_map<std::string, std::string> names;  // name -> where
    std::unordered_map<int, std::string> ids;            // ItemID -> template name
    // Templates are built in a throwaway scene, so the check adds nothing to a registry or to the
    // running scene.
    Scene scratch("content check");
    for (const JsonReader& file : files) {
        std::vector<JsonReader> list;
        try {
            list = TemplatesOf(file);
        } catch (const AssetError& e) {
            errors.push_back(e);
            continue;
        }
        for (const JsonReader& node : list) {
            // One try per template: the first error ends the check of that template only, and the
            // loop goes on with the next.
            try {
                if (!node.IsObject()) node.Fail("a template is a prefab object");
                if (!node.Has("name")) node.Fail("a template needs a \"name\"");
                const auto name = node.Get<std::string>("name");
                if (name.empty()) node.FailAt("name", "a template name cannot be empty");
                const std::string where = file.file() + "#" + node.path();
                // The name is claimed before the template is built, so a template that then fails
                // still counts for duplicates. If two files both define "Fx_Merge", the second is
                // reported with the place of the first, and is not built.
                auto [it, added] = names.emplace(name, where);
                if (!added)
                    node.FailAt("name", "the template name \"" + name + "\" is already used at " +
                                            it->second);
                // Building the object is itself the check of components and fields; an AssetError
                // thrown on the way is caught below.
                GameObject* go = Prefab(node).Instantiate(scratch, nullptr, false);
                // Emit(id) reaches only the first template of an id; None is no id.
                const mf::Item* item = go->GetComponent<mf::Item>();
                if (item && item->id != ItemID::None) {
                    auto [idIt, idAdded] = ids.emplace(ToInt(item->id), name);
                    if (!idAdded)
                        node.Fail("the ItemID " + ToString(item->id) +
                                  " already belongs to the template \"" + idIt->second + "\"");
                }
            } catch (const AssetError& e) {
                errors.push_back(e);
            }
        }
    }
    return errors;
}

}  // namespace mf

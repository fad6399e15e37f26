/*
 * Turns the JSON catalogue into a list of entries and answers picture lookups from it. The static
 * lookups go through Instance(), which parses the asset on the first request and keeps the result
 * in the slot behind Loaded(). Set() fills that same slot, so a catalogue set beforehand stops
 * Instance() from reading the asset. Instance() and Validate() share Read() and differ in what
 * they do with its error: one logs it, the other returns it.
 */
#include "core/SpriteManager.h"

#include <unordered_set>

#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace mf {

std::optional<SpriteManager>& SpriteManager::Loaded() {
    static std::optional<SpriteManager> loaded;
    return loaded;
}

const SpriteManager& SpriteManager::Instance() {
    auto& loaded = Loaded();
    if (!loaded) {
        try {
            loaded = Read(AssetLoader::Load(kKey));
        } catch (const AssetError& e) {
            Log::Error("{}", e.what());
            // Storing an empty catalogue fills the slot, so a broken asset is parsed and logged
            // once, not at each lookup.
            loaded = SpriteManager{};
        }
    }
    return *loaded;
}

// Lookups return pointers into the stored catalogue, so none may be kept across this call.
void SpriteManager::Set(SpriteManager catalogue) {
    Loaded() = std::move(catalogue);
}

SpriteManager SpriteManager::Read(const JsonReader& r) {
    r.RejectUnknownKeys({"itemSprites", "mat_ghost"});
    SpriteManager m;
    r.ReadOptional("mat_ghost", m.mat_ghost);
    std::unordered_set<int> seen;
    for (const JsonReader& e : r.Child("itemSprites").Elements()) {
        e.RejectUnknownKeys({"ID", "sprite", "others"});
        ItemSprite s;
        s.ID = e.Get<ItemID>("ID");
        // Find() stops at the first match, so a second entry with the same ID could never be
        // reached.
        if (!seen.insert(ToInt(s.ID)).second)
            e.FailAt("ID", "a second entry for " + ToString(s.ID));
        s.sprite = e.Get<std::string>("sprite");
        if (s.sprite.empty()) e.FailAt("sprite", "a picture name cannot be empty");
        e.ReadOptional("others", s.others);
        for (const auto& o : s.others)
            if (o.empty()) e.FailAt("others", "a picture name cannot be empty");
        m.itemSprites.push_back(std::move(s));
    }
    return m;
}

std::vector<AssetError> SpriteManager::Validate() {
    try {
        Read(AssetLoader::Load(kKey));
    } catch (const AssetError& e) {
        return {e};
    }
    return {};
}

const ItemSprite* SpriteManager::Find(ItemID id) const {
    for (const ItemSprite& s : itemSprites)
        if (s.ID == id) return &s;
    return nullptr;
}

const std::string* SpriteManager::GetSprite(ItemID itemID, int index) {
    const ItemSprite* s = Instance().Find(itemID);
    if (!s || index < 0) return nullptr;
    if (index == 0) return &s->sprite;
    // Index 1 maps to others[0]; with two further pictures, index 3 gives i = 2 and so nullptr.
    const auto i = static_cast<std::size_t>(index - 1);
    return i < s->others.size() ? &s->others[i] : nullptr;
}

const std::string* SpriteManager::GetSpriteTheme(ItemID itemID) {
    return GetSpriteTheme(itemID, theme);
}

const std::string* SpriteManager::GetSpriteTheme(ItemID itemID, int themeIndex) {
    const ItemSprite* s = Instance().Find(itemID);
    if (!s) return nullptr;
    if (themeIndex == 0) return &s->sprite;
    return s->others.empty() ? nullptr : &s->others.front();
}

}  // namespace mf

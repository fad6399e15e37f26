#pragma once

// The sprite catalogue: which picture stands for an ItemID. Pictures are names of vector art
// ("unit/Danh_Gan_1") that the renderer draws; the catalogue is the data asset
// "Managers/SpriteManager", loaded on first use and kept.

#include <optional>
#include <string>
#include <vector>

#include "core/ItemID.h"
#include "engine/AssetError.h"

namespace mf {

class JsonReader;

struct ItemSprite {
    ItemID ID = ItemID::None;
    std::string sprite;               // the main picture
    std::vector<std::string> others;  // further pictures; the first is the alternative theme's
};

class SpriteManager {
public:
    static constexpr const char* kKey = "Managers/SpriteManager";

    std::vector<ItemSprite> itemSprites;
    std::string mat_ghost;  // material of the ghost look

    // The catalogue, loaded on first use (a broken file is logged and gives an empty one).
    static const SpriteManager& Instance();
    // Replaces the loaded catalogue (tests, a reload).
    static void Set(SpriteManager catalogue);
    // AssetError (file, path, reason) on a bad catalogue.
    static SpriteManager Read(const JsonReader& r);
    static std::vector<AssetError> Validate();

    // Index 0: the entry's sprite; n > 0: others[n - 1]; nothing without an entry or picture.
    static const std::string* GetSprite(ItemID itemID, int index = 0);
    // The normal theme (0) gives the sprite, any other the first of others (or nothing).
    static const std::string* GetSpriteTheme(ItemID itemID);
    static const std::string* GetSpriteTheme(ItemID itemID, int theme);

    // The theme of the build (BaseScene keeps it here).
    static inline int theme = 0;

private:
    const ItemSprite* Find(ItemID id) const;
    static std::optional<SpriteManager>& Loaded();
};

}  // namespace mf

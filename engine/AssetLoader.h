// Finds the content folder and loads JSON assets by key: "Managers/GridCreator" reads
// <root>/Managers/GridCreator.json. The root is, in order: SetRoot (from --assets DIR), the
// environment variable MF_ASSETS, an assets/ folder next to or above the executable, the source
// tree's assets/ (MF_SOURCE_ASSETS).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetError.h"
#include "engine/JsonReader.h"

namespace mf {

class AssetLoader {
public:
    static void SetRoot(std::filesystem::path root);
    // The root in use (found on first use when SetRoot was not called).
    static const std::filesystem::path& Root();
    // The search described above, without SetRoot.
    static std::filesystem::path FindRoot();

    // Keys are relative, use '/' and contain no "..", so content cannot reach outside the root.
    static bool IsValidKey(std::string_view key);
    static std::filesystem::path PathOf(std::string_view key);  // AssetError on a bad key
    static bool Exists(std::string_view key);
    // Parses the asset; AssetError names the file, and for syntax errors the line and column.
    static JsonReader Load(std::string_view key);
    static std::optional<JsonReader> TryLoad(std::string_view key);  // nothing when absent
    // Keys of every .json asset under a folder key ("" = all), sorted.
    static std::vector<std::string> List(std::string_view folderKey = "");
    // Reads any file given by path (tests, tools).
    static JsonReader LoadFile(const std::filesystem::path& file);
};

}  // namespace mf

/*
 * Maps asset keys to .json files under one content root and parses them. The root sits in a single
 * static path that SetRoot() fills or Root() finds on first use, after which it stays until
 * SetRoot() is called again. Key lookups pass through IsValidKey() before a path is built, and
 * Load() then hands the path to LoadFile() for reading and parsing. Directory queries use the
 * error_code overloads, so a file system error there reads as absence instead of throwing.
 */
#include "engine/AssetLoader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mf {

namespace fs = std::filesystem;

namespace {
fs::path& RootStorage() {
    static fs::path root;
    return root;
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
}  // namespace

// An empty path counts as not set, so the next Root() call searches again.
void AssetLoader::SetRoot(fs::path root) {
    RootStorage() = std::move(root);
}

fs::path AssetLoader::FindRoot() {
    // A variable that is set but empty is treated as unset.
    if (const char* env = std::getenv("MF_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path dir = ExecutableDir();
    // Looks beside the executable and in up to five folders above it. An empty path, left when the
    // link cannot be read, skips the loop.
    for (int up = 0; up < 6 && !dir.empty(); ++up) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return candidate;
        // The top folder is its own parent, so climbing further would repeat it.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
#ifdef MF_SOURCE_ASSETS
    return fs::path(MF_SOURCE_ASSETS);
#else
    return fs::path("assets");
#endif
}

const fs::path& AssetLoader::Root() {
    fs::path& root = RootStorage();
    if (root.empty()) root = FindRoot();
    return root;
}

bool AssetLoader::IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') return false;
    size_t start = 0;
    // Checks one part per pass. For "a/b" the parts start at 0 and 2, then start becomes 4, past
    // the size of 3, and the loop ends.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || c == '\0') return false;
        start = end + 1;
    }
    return true;
}

// The key is checked before Root() is touched, so a bad key throws without starting a search for
// the root.
fs::path AssetLoader::PathOf(std::string_view key) {
    if (!IsValidKey(key))
        throw AssetError(std::string(key), "", "not a valid asset key (relative, no \"..\")");
    return Root() / (std::string(key) + ".json");
}

bool AssetLoader::Exists(std::string_view key) {
    if (!IsValidKey(key)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(key), ec);
}

JsonReader AssetLoader::LoadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "", "cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw AssetError(file.string(), "", "cannot read the file");
    return JsonReader::Parse(ss.str(), file.string());
}

JsonReader AssetLoader::Load(std::string_view key) {
    fs::path p = PathOf(key);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        throw AssetError(p.string(), "", "missing asset \"" + std::string(key) + "\"");
    return LoadFile(p);
}

// A malformed key also gives nothing, but an asset that exists and does not parse still throws.
std::optional<JsonReader> AssetLoader::TryLoad(std::string_view key) {
    if (!Exists(key)) return std::nullopt;
    return Load(key);
}

std::vector<std::string> AssetLoader::List(std::string_view folderKey) {
    std::vector<std::string> out;
    // An empty key stands for the whole root, yet IsValidKey() refuses it, so it is let through
    // separately.
    if (!folderKey.empty() && !IsValidKey(folderKey)) return out;
    fs::path base = folderKey.empty() ? Root() : Root() / std::string(folderKey);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), Root(), ec);
        if (ec) continue;
        // Removing the extension and using forward slashes gives back a key that Load() takes:
        // Managers/GridCreator.json becomes "Managers/GridCreator".
        std::string key = rel.replace_extension().generic_string();
        out.push_back(key);
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace mf

// The key-value preference store: int, float and string values by key, kept in a JSON file in
// the data folder (written atomically and durably, on the game's writer thread when it runs) or
// only in memory. Setting a value writes the file at once unless auto-save is turned off. A
// damaged file is set aside as <file>.bad (then .bad-2, .bad-3, ...) with a warning, and the
// store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace mf {

class Prefs {
public:
    // The file's name in the data folder.
    static constexpr std::string_view kFileName = "prefs.json";

    // In memory only.
    Prefs() = default;
    // Backed by a file (read now if it exists).
    explicit Prefs(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file (no-op in memory), through the game's writer thread when one runs. False,
    // with a logged error, when it cannot (a write on the writer thread logs its own failure).
    bool Save();
    void SetAutoSave(bool on) { autoSave_ = on; }
    const std::filesystem::path& file() const { return file_; }

    // The store the game uses (an in-memory one until Install is called).
    static Prefs& main();
    static void Install(Prefs* prefs);

private:
    using Value = std::variant<int, float, std::string>;
    void Changed();
    void LoadFile();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool autoSave_ = true;
};

}  // namespace mf

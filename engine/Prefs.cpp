/*
 * Keeps typed values in a map and mirrors that map to a JSON file. The file constructor fills the
 * map through LoadFile; after that the getters read memory alone. A stored change goes through
 * Changed, which calls Save while auto-save is on. Save turns the whole map into text and gives it
 * to the first taker it finds: an open SaveGroup, the main SaveWriter, or a direct atomic write.
 */
#include "engine/Prefs.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SaveGroup.h"
#include "engine/SaveWriter.h"

namespace mf {

namespace {
// Not owned here; null makes main() fall back to its in-memory store.
Prefs* g_main = nullptr;
}

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    LoadFile();
}

void Prefs::LoadFile() {
    std::error_code ec;
    std::string reason;
    // Only a regular file of a sane size is read: a pipe or a device in its place cannot hang
    // the start, a huge file cannot exhaust the memory.
    const auto bytes = DataFolder::ReadRegularFile(file_, DataFolder::kMaxFileBytes, &reason);
    if (!bytes && reason.empty()) return;  // no file yet
    if (bytes) try {
            nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end());
            if (!j.is_object()) throw std::runtime_error("the file is not a JSON object");
            // Entries collect in a local map that replaces values_ after the last one passes, so
            // one bad entry leaves the store empty, not half loaded.
            std::map<std::string, Value, std::less<>> values;
            for (auto it = j.begin(); it != j.end(); ++it) {
                const auto& v = *it;
                // {"type": value}: the kind is kept so a float stays a float.
                if (!v.is_object() || v.size() != 1)
                    throw std::runtime_error("entry \"" + it.key() +
                                             "\" is not {\"int\"|\"float\"|\"string\": value}");
                auto entry = v.begin();
                const std::string& kind = entry.key();
                const nlohmann::json& val = entry.value();
                // Integers are valid floats but not the reverse: {"float": 3} loads as 3.0f, while
                // {"int": 3.0} is rejected.
                if (kind == "int" && val.is_number_integer())
                    values[it.key()] = val.get<int>();
                else if (kind == "float" && val.is_number())
                    values[it.key()] = val.get<float>();
                else if (kind == "string" && val.is_string())
                    values[it.key()] = val.get<std::string>();
                else
                    throw std::runtime_error("entry \"" + it.key() + "\" has a bad value");
            }
            values_ = std::move(values);
            return;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    // Each damaged file is kept under a name of its own: a later one never replaces an earlier.
    std::filesystem::path bad = file_;
    bad += ".bad";
    // Looks for a free name: with .bad and .bad-2 taken, n = 3 gives .bad-3 and the loop ends.
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 2;
         std::filesystem::symlink_status(bad, ec).type() != std::filesystem::file_type::not_found &&
         n < 1000;
         ++n) {
        bad = file_;
        bad += ".bad-" + std::to_string(n);
    }
    std::filesystem::rename(file_, bad, ec);
    Log::Warn("preferences {} are damaged ({}); starting empty, old file kept as {}",
              file_.string(), reason, bad.string());
}

// Kinds are not converted: a key stored by SetFloat gives the fallback here, as a missing key
// does.
int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    Changed();
}

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: the library would write null, and the next LoadFile would
    // reject the whole file. The key's earlier value stays.
    if (!std::isfinite(value)) {
        Log::Warn("preference \"{}\": {} is not a finite number, not stored", key, value);
        return;
    }
    values_.insert_or_assign(std::string(key), Value(value));
    Changed();
}

void Prefs::SetString(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), Value(std::move(value)));
    Changed();
}

// True for a value of whatever kind, so a getter of another kind can still return its fallback.
bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // An absent key changes nothing, so no write is started.
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void Prefs::DeleteAll() {
    values_.clear();
    Changed();
}

void Prefs::Changed() {
    if (autoSave_) Save();
}

// True from the group or writer branch means the bytes were handed over, not that they are on
// disk; later failures arrive through report.
bool Prefs::Save() {
    if (file_.empty()) return true;
    // Starts as an object so that an empty map is written as {}; a plain null value would fail
    // LoadFile's object check.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            j[k] = {{"float", *f}};
        else
            j[k] = {{"string", std::get<std::string>(v)}};
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const std::string text = j.dump(1);
    const std::string where = file_.string();
    // Holds its own copy of the path, since the callback may run after Save has returned.
    auto report = [where](const std::optional<std::string>& error) {
        if (error) Log::Error("cannot write {}: {}", where, *error);
    };
    // With the other files of an action that saves several at once.
    if (SaveGroup* group = SaveGroup::Open()) {
        group->Add(where, std::vector<std::uint8_t>(text.begin(), text.end()), report);
        return true;
    }
    // Off the frame when the game runs its writer thread (only the latest preferences count).
    if (SaveWriter* writer = SaveWriter::main()) {
        writer->Submit(where, std::vector<std::uint8_t>(text.begin(), text.end()), report);
        return true;
    }
    return DataFolder::WriteFileAtomic(file_, text);
}

// A reference taken before Install keeps naming the in-memory store, and values set there are not
// carried over.
Prefs& Prefs::main() {
    static Prefs memory;
    return g_main ? *g_main : memory;
}

// The caller keeps ownership and must keep the store alive while it is installed; null brings back
// the in-memory one.
void Prefs::Install(Prefs* prefs) {
    g_main = prefs;
}

}  // namespace mf

// Reads typed fields out of a JSON content file with messages that name the file, the JSON path
// and the reason. A reader points at one node and keeps the whole document alive, so children
// can be passed around freely.
//
//   JsonReader r = AssetLoader::Load("Managers/GridCreator");
//   int rows = r.Get<int>("rows");                       // required: missing -> AssetError
//   float speed = r.Get("speed", 1.5f);                  // optional with default
//   r.Read("name", data.name);                           // required, into a field
//   r.ReadOptional("color", data.color);                 // leaves the field alone when absent
//   for (const JsonReader& lv : r.Child("levels").Elements()) { ... lv.Get<int>("gold") ... }
//   r.Fail("rows must be even");                         // AssetError at this node
//
// Supported value types: bool, every integer type (range checked; a float with no fraction is
// accepted), float, double, std::string, Vec2, Vec3 ([x, y(, z)] or {"x":..,"y":..(,"z":..)}),
// Color ("#RRGGBB[AA]" or [r, g, b(, a)] in 0..1), std::vector<T>, std::optional<T>,
// std::map<std::string, T>, and enums (as integers). Add a type by specialising JsonConvert<T>.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetError.h"
#include "engine/Color.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace mf {

class JsonReader;

// Converts the node a reader points at into T, or calls r.Fail(reason).
template <class T, class Enable = void>
struct JsonConvert;

class JsonReader {
public:
    // A reader at the root of a parsed document; `file` is used in messages.
    JsonReader(nlohmann::json document, std::string file);
    // A reader at a node copied out of a larger document: `path` is where that node sits in
    // `file`, so messages point into the whole file.
    JsonReader(nlohmann::json node, std::string file, std::string path);
    // Parses text (parse errors name the line and column).
    static JsonReader Parse(std::string_view text, std::string file);

    // For code that walks raw JSON and collects its errors instead of throwing: reads member
    // `key` of the object `node` (at `where` in its file) into out when it is present, with the
    // same checks as Get. False, with the message in *error, when it has the wrong type or range.
    template <class T>
    static bool ReadField(const nlohmann::json& node, std::string_view key, T& out,
                          const std::string& where, std::string* error);

    const nlohmann::json& json() const { return *node_; }
    const std::string& file() const { return *file_; }
    const std::string& path() const { return path_; }  // JSON pointer of this node, "" = root

    bool IsObject() const { return node_->is_object(); }
    bool IsArray() const { return node_->is_array(); }
    bool IsNull() const { return node_->is_null(); }
    bool Has(std::string_view key) const;
    size_t size() const { return node_->size(); }
    std::vector<std::string> Keys() const;  // object keys, in file order is not kept: sorted

    // Required member / element (AssetError if missing or this node is the wrong kind).
    JsonReader Child(std::string_view key) const;
    JsonReader At(size_t index) const;
    // Optional member: nothing when absent (or null).
    std::optional<JsonReader> Optional(std::string_view key) const;
    // Elements of an array node (AssetError when this node is not an array).
    std::vector<JsonReader> Elements() const;
    // Members of an object node, as (key, reader) pairs.
    std::vector<std::pair<std::string, JsonReader>> Members() const;

    // Converts this node.
    template <class T>
    T As() const {
        return JsonConvert<T>::Read(*this);
    }
    template <class T>
    T Get(std::string_view key) const {
        return Child(key).As<T>();
    }
    template <class T>
    T Get(std::string_view key, T fallback) const {
        auto c = Optional(key);
        return c ? c->As<T>() : fallback;
    }
    template <class T>
    void Read(std::string_view key, T& out) const {
        out = Get<T>(key);
    }
    // Returns whether the key was present.
    template <class T>
    bool ReadOptional(std::string_view key, T& out) const {
        auto c = Optional(key);
        if (!c) return false;
        out = c->As<T>();
        return true;
    }

    // An enum written as a name from a table (or as its number when allowNumbers).
    template <class E>
    E AsEnum(const std::vector<std::pair<std::string_view, E>>& names,
             bool allowNumbers = true) const;

    // Every object key not in `known` is an error ("unknown field 'x'"), catching typos.
    void RejectUnknownKeys(std::initializer_list<std::string_view> known) const;
    void RejectUnknownKeys(const std::vector<std::string>& known) const;

    [[noreturn]] void Fail(std::string_view reason) const;
    // The error for member `key` of this node (which may be absent).
    [[noreturn]] void FailAt(std::string_view key, std::string_view reason) const;
    // Short description of the JSON kind of this node ("a string", "an array", ...).
    std::string KindName() const;

private:
    JsonReader(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node,
               std::shared_ptr<const std::string> file, std::string path);

    std::shared_ptr<const nlohmann::json> doc_;
    const nlohmann::json* node_;
    std::shared_ptr<const std::string> file_;
    std::string path_;
};

// Escapes one key for a JSON pointer ("a/b" -> "a~1b").
std::string JsonPointerToken(std::string_view key);

// ---- conversions ----

template <>
struct JsonConvert<bool> {
    static bool Read(const JsonReader& r);
};
template <>
struct JsonConvert<std::string> {
    static std::string Read(const JsonReader& r);
};
template <>
struct JsonConvert<double> {
    static double Read(const JsonReader& r);
};
template <>
struct JsonConvert<float> {
    static float Read(const JsonReader& r);
};
template <>
struct JsonConvert<Vec2> {
    static Vec2 Read(const JsonReader& r);
};
template <>
struct JsonConvert<Vec3> {
    static Vec3 Read(const JsonReader& r);
};
template <>
struct JsonConvert<Color> {
    static Color Read(const JsonReader& r);
};
template <>
struct JsonConvert<nlohmann::json> {
    static nlohmann::json Read(const JsonReader& r) { return r.json(); }
};

namespace detail {
int64_t JsonReadInteger(const JsonReader& r, int64_t lo, uint64_t hi);
}

template <class T>
struct JsonConvert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Read(const JsonReader& r) {
        return static_cast<T>(
            detail::JsonReadInteger(r, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                    static_cast<uint64_t>(std::numeric_limits<T>::max())));
    }
};

template <class T>
struct JsonConvert<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T Read(const JsonReader& r) {
        return static_cast<T>(JsonConvert<std::underlying_type_t<T>>::Read(r));
    }
};

template <class T>
struct JsonConvert<std::vector<T>> {
    static std::vector<T> Read(const JsonReader& r) {
        std::vector<T> out;
        for (const JsonReader& e : r.Elements()) out.push_back(e.template As<T>());
        return out;
    }
};

template <class T>
struct JsonConvert<std::optional<T>> {
    static std::optional<T> Read(const JsonReader& r) {
        if (r.IsNull()) return std::nullopt;
        return r.As<T>();
    }
};

template <class T>
struct JsonConvert<std::map<std::string, T>> {
    static std::map<std::string, T> Read(const JsonReader& r) {
        std::map<std::string, T> out;
        for (auto& [k, v] : r.Members()) out.emplace(k, v.template As<T>());
        return out;
    }
};

template <class T>
bool JsonReader::ReadField(const nlohmann::json& node, std::string_view key, T& out,
                           const std::string& where, std::string* error) {
    if (!node.is_object()) return true;
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return true;
    try {
        out = JsonReader(*it, where, "/" + JsonPointerToken(key)).template As<T>();
        return true;
    } catch (const AssetError& e) {
        if (error) *error = e.what();
        return false;
    }
}

template <class E>
E JsonReader::AsEnum(const std::vector<std::pair<std::string_view, E>>& names,
                     bool allowNumbers) const {
    if (node_->is_string()) {
        const auto& s = node_->template get_ref<const std::string&>();
        for (const auto& [n, v] : names) {
            if (n == s) return v;
        }
        Fail("unknown name \"" + s + "\"");
    }
    if (allowNumbers && node_->is_number_integer()) {
        return static_cast<E>(As<int64_t>());
    }
    Fail(std::string("expected a name") + (allowNumbers ? " or a number" : "") + ", found " +
         KindName());
}

}  // namespace mf

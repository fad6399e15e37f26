/*
 * Walks a parsed JSON document and converts its nodes to C++ values. Each reader holds a node
 * pointer, a shared document and file name, and the JSON pointer path built up on the way down.
 * Conversions check the node's kind and range first, and end in Fail or FailAt on a mismatch,
 * which throw AssetError with that file and path.
 */
#include "engine/JsonReader.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace mf {

using Json = nlohmann::json;

// Escapes one character at a time, so the '~' that an escape adds is never escaped again: "a~/b"
// becomes "a~0~1b".
std::string JsonPointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The node pointer is taken from doc_, which works because doc_ is declared before node_ and so is
// initialised first.
JsonReader::JsonReader(Json document, std::string file)
    : doc_(std::make_shared<const Json>(std::move(document))),
      node_(doc_.get()),
      file_(std::make_shared<const std::string>(std::move(file))) {}

// Children extend the given path: with "/levels/0", the member "gold" is reported as
// "/levels/0/gold".
JsonReader::JsonReader(Json node, std::string file, std::string path)
    : doc_(std::make_shared<const Json>(std::move(node))),
      node_(doc_.get()),
      file_(std::make_shared<const std::string>(std::move(file))),
      path_(std::move(path)) {}

// Used for children: node must lie inside doc, whose shared ownership keeps the pointer valid
// after the parent reader is gone.
JsonReader::JsonReader(std::shared_ptr<const Json> doc, const Json* node,
                       std::shared_ptr<const std::string> file, std::string path)
    : doc_(std::move(doc)), node_(node), file_(std::move(file)), path_(std::move(path)) {}

JsonReader JsonReader::Parse(std::string_view text, std::string file) {
    try {
        Json doc = Json::parse(text.begin(), text.end());
        // file is moved only once parsing has succeeded, so the handler below can still name it.
        return JsonReader(std::move(doc), std::move(file));
    } catch (const Json::parse_error& e) {
        // Byte offset -> line and column.
        size_t offset = std::min(static_cast<size_t>(e.byte), text.size());
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // nlohmann's message: "[json.exception.parse_error.101] parse error at line 1, column 2:
        // syntax error while parsing value - invalid literal; last read: 'x'"
        auto pos = what.find("syntax error");
        // Without a syntax error part, the reason starts at the first ": ", or is the whole
        // message when that is absent too.
        if (pos == std::string::npos) pos = what.find(": ");
        std::string reason = pos == std::string::npos ? what : what.substr(pos);
        throw AssetError(file, "",
                         fmt::format("invalid JSON at line {}, column {}: {}", line, col, reason));
    }
}

// A member holding null counts as absent, as it does in Child and Optional.
bool JsonReader::Has(std::string_view key) const {
    if (!node_->is_object()) return false;
    auto it = node_->find(key);
    return it != node_->end() && !it->is_null();
}

std::vector<std::string> JsonReader::Keys() const {
    std::vector<std::string> out;
    if (node_->is_object())
        for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonReader::KindName() const {
    switch (node_->type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

void JsonReader::Fail(std::string_view reason) const {
    throw AssetError(*file_, path_.empty() ? std::string() : path_, std::string(reason));
}

// Builds the member's path from the key alone, so it also works for a member that does not exist.
void JsonReader::FailAt(std::string_view key, std::string_view reason) const {
    throw AssetError(*file_, path_ + "/" + JsonPointerToken(key), std::string(reason));
}

JsonReader JsonReader::Child(std::string_view key) const {
    if (!node_->is_object()) Fail("expected an object, found " + KindName());
    auto it = node_->find(key);
    // A missing member is reported at its own path, while a node of the wrong kind is reported at
    // this node's path.
    if (it == node_->end() || it->is_null())
        FailAt(key, "missing required field \"" + std::string(key) + "\"");
    return JsonReader(doc_, &*it, file_, path_ + "/" + JsonPointerToken(key));
}

std::optional<JsonReader> JsonReader::Optional(std::string_view key) const {
    if (!node_->is_object()) {
        // A null node acts like an object with no members, so nested optional lookups give
        // nothing; other kinds still fail.
        if (node_->is_null()) return std::nullopt;
        Fail("expected an object, found " + KindName());
    }
    auto it = node_->find(key);
    if (it == node_->end() || it->is_null()) return std::nullopt;
    return JsonReader(doc_, &*it, file_, path_ + "/" + JsonPointerToken(key));
}

JsonReader JsonReader::At(size_t index) const {
    if (!node_->is_array()) Fail("expected an array, found " + KindName());
    // The message speaks of a count, not an index: At(2) on two elements says it needs at least 3
    // and has 2.
    if (index >= node_->size())
        Fail(fmt::format("needs at least {} elements, has {}", index + 1, node_->size()));
    return JsonReader(doc_, &(*node_)[index], file_, fmt::format("{}/{}", path_, index));
}

std::vector<JsonReader> JsonReader::Elements() const {
    if (!node_->is_array()) Fail("expected an array, found " + KindName());
    std::vector<JsonReader> out;
    out.reserve(node_->size());
    for (size_t i = 0; i < node_->size(); ++i)
        out.push_back(JsonReader(doc_, &(*node_)[i], file_, fmt::format("{}/{}", path_, i)));
    return out;
}

// Unlike Optional, this keeps members whose value is null, so converting such an entry to a number
// or string fails.
std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
    if (!node_->is_object()) Fail("expected an object, found " + KindName());
    std::vector<std::pair<std::string, JsonReader>> out;
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.emplace_back(it.key(),
                         JsonReader(doc_, &*it, file_, path_ + "/" + JsonPointerToken(it.key())));
    return out;
}

// A node that is not an object passes, since it has no keys to check. An unknown key is refused
// even when its value is null.
void JsonReader::RejectUnknownKeys(std::initializer_list<std::string_view> known) const {
    if (!node_->is_object()) return;
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            FailAt(it.key(), "unknown field \"" + it.key() + "\"");
    }
}

void JsonReader::RejectUnknownKeys(const std::vector<std::string>& known) const {
    if (!node_->is_object()) return;
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            FailAt(it.key(), "unknown field \"" + it.key() + "\"");
    }
}

// ---- conversions ----

bool JsonConvert<bool>::Read(const JsonReader& r) {
    if (!r.json().is_boolean()) r.Fail("expected true or false, found " + r.KindName());
    return r.json().get<bool>();
}

std::string JsonConvert<std::string>::Read(const JsonReader& r) {
    if (!r.json().is_string()) r.Fail("expected a string, found " + r.KindName());
    return r.json().get<std::string>();
}

double JsonConvert<double>::Read(const JsonReader& r) {
    if (!r.json().is_number()) r.Fail("expected a number, found " + r.KindName());
    return r.json().get<double>();
}

float JsonConvert<float>::Read(const JsonReader& r) {
    double d = JsonConvert<double>::Read(r);
    // The limit lies just under the largest float, so the narrowing below cannot overflow.
    if (std::fabs(d) > 3.4e38) r.Fail(fmt::format("{} is too large", d));
    return static_cast<float>(d);
}

// Shared by the integer conversions, which pass the limits of their type; hi is unsigned so that
// the uint64_t maximum fits.
int64_t detail::JsonReadInteger(const JsonReader& r, int64_t lo, uint64_t hi) {
    const Json& j = r.json();
    // The parser stores non-negative integers as unsigned, so this must come before
    // is_number_integer, which is true for them as well. For int8_t, 200 fails here against 127,
    // while -3 goes on to the signed branch.
    if (j.is_number_unsigned()) {
        uint64_t v = j.get<uint64_t>();
        if (v > hi) r.Fail(fmt::format("{} is out of range ({} to {})", v, lo, hi));
        // A value above the int64_t maximum turns negative here, and the caller's cast back to
        // uint64_t restores it.
        return static_cast<int64_t>(v);
    }
    if (j.is_number_integer()) {
        // A negative value is compared only with lo, because casting it to unsigned for the hi
        // test would make it huge.
        int64_t v = j.get<int64_t>();
        if (v < lo || (v >= 0 && static_cast<uint64_t>(v) > hi))
            r.Fail(fmt::format("{} is out of range ({} to {})", v, lo, hi));
        return v;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // 3.0 is accepted as 3, but 3.5 is refused rather than rounded.
        if (std::floor(d) != d) r.Fail(fmt::format("expected a whole number, found {}", d));
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
            r.Fail(fmt::format("{} is out of range ({} to {})", d, lo, hi));
        return static_cast<int64_t>(d);
    }
    r.Fail("expected an integer, found " + r.KindName());
}

namespace {
// Reads one coordinate by index from an array or by key from an object. An optional one defaults
// to 0, so [1, 2] read as a Vec3 gives z = 0.
float VecPart(const JsonReader& r, std::string_view key, size_t index, bool required) {
    if (r.IsArray()) {
        if (index < r.size()) return r.At(index).As<float>();
        if (required) r.Fail(fmt::format("needs at least {} numbers", index + 1));
        return 0.0f;
    }
    if (required) return r.Get<float>(key);
    return r.Get(key, 0.0f);
}

// Runs before the parts are read, so VecPart meets only arrays and objects. Extras are refused
// too: a third number, or a "z" member, fails for a 2D vector.
void CheckVectorShape(const JsonReader& r, size_t maxSize, const char* what) {
    if (r.IsArray()) {
        if (r.size() > maxSize) r.Fail(fmt::format("{} has at most {} numbers", what, maxSize));
    } else if (r.IsObject()) {
        r.RejectUnknownKeys(maxSize == 2 ? std::initializer_list<std::string_view>{"x", "y"}
                                         : std::initializer_list<std::string_view>{"x", "y", "z"});
    } else {
        r.Fail(fmt::format("expected {} ([x, y] or {{\"x\": .., \"y\": ..}}), found {}", what,
                           r.KindName()));
    }
}
}  // namespace

Vec2 JsonConvert<Vec2>::Read(const JsonReader& r) {
    CheckVectorShape(r, 2, "a 2D vector");
    // Braces evaluate left to right, so when both coordinates are missing, x is the one reported.
    return {VecPart(r, "x", 0, true), VecPart(r, "y", 1, true)};
}

Vec3 JsonConvert<Vec3>::Read(const JsonReader& r) {
    CheckVectorShape(r, 3, "a 3D vector");
    return {VecPart(r, "x", 0, true), VecPart(r, "y", 1, true), VecPart(r, "z", 2, false)};
}

// Strings go through Color::FromHex, and arrays hold channels already scaled to 0..1.
Color JsonConvert<Color>::Read(const JsonReader& r) {
    if (r.json().is_string()) {
        auto c = Color::FromHex(r.json().get<std::string>());
        if (!c) r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *c;
    }
    if (r.IsArray()) {
        if (r.size() < 3 || r.size() > 4) r.Fail("a colour array has 3 or 4 numbers in 0..1");
        // Three numbers give an opaque colour, because alpha defaults to 1.
        Color c{r.At(0).As<float>(), r.At(1).As<float>(), r.At(2).As<float>(),
                r.size() == 4 ? r.At(3).As<float>() : 1.0f};
        for (float v : {c.r, c.g, c.b, c.a})
            if (v < 0.0f || v > 1.0f) r.Fail("colour channels are in 0..1");
        return c;
    }
    r.Fail("expected a colour (\"#RRGGBB\" or [r, g, b, a]), found " + r.KindName());
}

}  // namespace mf

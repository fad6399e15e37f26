/*
 * Turns save records into JSON and back, and save files into JSON and back. The SaveFields tables
 * drive both directions: Visit hands the fields of a record to a visitor, which writes them into a
 * JSON object, reads them from one, or just collects their names. Reading goes through Obj, which
 * refuses unknown fields and wrong types with an error that carries the path of the offending
 * value. For files, the codec's decoded record feeds the JSON writer, and a record read from JSON
 * feeds the encoder. The class at the root of a stream, or the type name given by the caller,
 * selects the record type.
 */
#include "player/RecordJson.h"

#include <limits>
#include <set>

#include "nrbf/DotNet.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "player/SaveFields.h"
#include "player/ScheduleData.h"

namespace mf {

using Json = RecordJson::Json;

namespace {

// An ID without a name is written as its number, which Obj::ToItem accepts, so such a value
// survives a round trip.
Json IdJson(ItemID id) {
    const std::string_view name = ItemIDName(id);
    if (name.empty()) return ToInt(id);
    return std::string(name);
}

// KnownName gives null for a value without a name; the number is written then, and ToSchedule
// takes it back.
Json ScheduleJson(ScheduleID id) {
    if (const char* n = ScheduleData::KnownName(id)) return n;
    return static_cast<std::int32_t>(id);
}

// The root has the empty path, shown as "/". Being noreturn lets functions that return a value end
// in a call to it.
[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw RecordJsonError((path.empty() ? "/" : path) + ": " + reason);
}

std::string Kind(const Json& j) {
    switch (j.type()) {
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
        case Json::value_t::number_float:
            return "a number with a fraction";
        // Signed and unsigned integers both end here; a number stored as floating point has its
        // own case above, even when its fraction is zero.
        default:
            return "a number";
    }
}

// A reader of one JSON object with its path.
class Obj {
public:
    Obj(const Json& j, std::string path, std::initializer_list<const char*> fields)
        : Obj(j, std::move(path), std::vector<std::string_view>(fields.begin(), fields.end())) {}
    // Checks the whole object before any field is read, so a misspelt name is an error rather than
    // a field silently taken as missing. The field names are needed only during construction, but
    // the JSON value is kept by reference and must outlive this reader.
    Obj(const Json& j, std::string path, const std::vector<std::string_view>& fields)
        : j_(j), path_(std::move(path)) {
        if (!j.is_object()) Fail(path_, "expected an object, found " + Kind(j));
        std::set<std::string_view> known(fields.begin(), fields.end());
        for (const auto& [k, v] : j.items())
            if (!known.count(k)) Fail(path_, "unknown field \"" + k + "\"");
    }
    // Null means the field is absent. A field present with the JSON value null is returned like
    // any other and then fails the type check of the caller.
    const Json* Find(const char* f) const {
        auto it = j_.find(f);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string Path(const char* f) const { return path_ + "/" + f; }

    // Like the other field readers here, leaves the output untouched when the field is absent,
    // which is how defaults survive.
    void Int(const char* f, std::int32_t& out) const {
        if (const Json* v = Find(f)) out = ToInt32(*v, Path(f));
    }
    void Long(const char* f, std::int64_t& out) const {
        if (const Json* v = Find(f)) {
            if (!v->is_number_integer()) Fail(Path(f), "expected an integer, found " + Kind(*v));
            // The JSON library keeps large positive integers as unsigned. Without this check
            // 9223372036854775808, one above the signed maximum, would turn negative in the
            // conversion below.
            if (v->is_number_unsigned() &&
                v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                Fail(Path(f), "out of range");
            out = v->get<std::int64_t>();
        }
    }
    void Bool(const char* f, bool& out) const {
        if (const Json* v = Find(f)) {
            if (!v->is_boolean()) Fail(Path(f), "expected true or false, found " + Kind(*v));
            out = v->get<bool>();
        }
    }
    void Double(const char* f, double& out) const {
        if (const Json* v = Find(f)) {
            // Integers pass as well: 3 is read as 3.0.
            if (!v->is_number()) Fail(Path(f), "expected a number, found " + Kind(*v));
            out = v->get<double>();
        }
    }
    void Item(const char* f, ItemID& out) const {
        if (const Json* v = Find(f)) out = ToItem(*v, Path(f));
    }
    template <class T, class Fn>
    void Array(const char* f, std::vector<T>& out, Fn&& each) const {
        if (const Json* v = Find(f)) ReadArray(*v, Path(f), out, each);
    }

    // Also used as the element reader for integer lists and for map values, hence static and with
    // the path passed in.
    static std::int32_t ToInt32(const Json& v, const std::string& path) {
        if (!v.is_number_integer()) Fail(path, "expected an integer, found " + Kind(v));
        // An unsigned value is compared as unsigned, since converting a huge one to signed first
        // could make it look negative and pass. So 2147483648 fails, while -2147483648 goes
        // through the signed branch and is accepted.
        if (v.is_number_unsigned()
                ? v.get<std::uint64_t>() > 2147483647u
                : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                   v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
            Fail(path, "out of the 32-bit range");
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    // Takes a name or a plain integer. A name must be known, but a number only has to fit 32 bits,
    // because IdJson writes numbers exactly for the IDs that have no name.
    static ItemID ToItem(const Json& v, const std::string& path) {
        if (v.is_string()) {
            auto id = ItemIDFromString(v.get<std::string>());
            if (!id) Fail(path, "unknown ItemID \"" + v.get<std::string>() + "\"");
            return *id;
        }
        if (v.is_number_integer()) return static_cast<ItemID>(ToInt32(v, path));
        Fail(path, "expected an ItemID name, found " + Kind(v));
    }
    // Replaces the list: an empty array empties it, unlike an absent field, which keeps the old
    // contents. Elements get zero-based paths, such as "/list/2" for the third. If an element
    // fails, the ones before it are already in the output.
    template <class T, class Fn>
    static void ReadArray(const Json& v, const std::string& path, std::vector<T>& out, Fn&& each) {
        if (!v.is_array()) Fail(path, "expected an array, found " + Kind(v));
        out.clear();
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(each(v[i], path + "/" + std::to_string(i)));
    }

private:
    const Json& j_;
    std::string path_;
};

// The reverse of ScheduleJson, with the same choice between a name and a number as Obj::ToItem.
ScheduleID ToSchedule(const Json& v, const std::string& path) {
    if (v.is_string()) {
        // KnownName must return a name for each value from 0 to 3, since a string cannot be
        // compared with a null pointer. A further named value needs a higher bound here, or the
        // name ScheduleJson writes for it would be refused on reading.
        for (int i = 0; i <= 3; ++i)
            if (v.get<std::string>() == ScheduleData::KnownName(static_cast<ScheduleID>(i)))
                return static_cast<ScheduleID>(i);
        Fail(path, "unknown ScheduleID \"" + v.get<std::string>() + "\"");
    }
    if (v.is_number_integer()) return static_cast<ScheduleID>(Obj::ToInt32(v, path));
    Fail(path, "expected a ScheduleID name, found " + Kind(v));
}

Json ItemsJson(const std::vector<ItemID>& ids) {
    Json a = Json::array();
    for (ItemID id : ids) a.push_back(IdJson(id));
    return a;
}

// The field names of a record's table, in file order.
class Names {
public:
    // Filled by a Visit call. The methods mirror the field kinds of the two JSON visitors but keep
    // just the name and swallow the value and its rules, so a new field kind in the tables needs a
    // method in all three classes.
    std::vector<std::string_view> names;
    template <class... A>
    void Int(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Real(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Flag(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Id(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Records(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Ids(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Ints(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void IntMap(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Counters(std::string_view n, A&&...) {
        names.push_back(n);
    }
    template <class... A>
    void Formation(std::string_view n, A&&...) {
        names.push_back(n);
    }
};

// The list is built once for each record type, on first use, and shared by all later readers of
// that type.
template <class R>
const std::vector<std::string_view>& FieldNames() {
    static const std::vector<std::string_view> names = [] {
        Names n;
        // Visit needs a record to walk over; its values are ignored and it is dropped afterwards.
        // The collected views stay valid because they point at the table's string literals, not
        // into this record.
        R r{};
        SaveFields<R>::Visit(r, n);
        return n.names;
    }();
    return names;
}

// Writes a record's fields into a JSON object, following its table.
class ToJsonVisitor {
public:
    // Keeps a reference, so the JSON object must outlive the visitor.
    explicit ToJsonVisitor(Json& j) : j_(j) {}

    // A template so that one method serves both 32-bit and 64-bit fields. The range is not
    // consulted: the value is written as it stands.
    template <class T>
    void Int(std::string_view n, const T& v, IntRange) {
        j_[std::string(n)] = v;
    }
    void Real(std::string_view n, const double& v, RealRange) { j_[std::string(n)] = v; }
    void Flag(std::string_view n, const bool& v) { j_[std::string(n)] = v; }
    void Id(std::string_view n, const ItemID& v, IdRule) { j_[std::string(n)] = IdJson(v); }
    void Id(std::string_view n, const ScheduleID& v, IdRule) {
        j_[std::string(n)] = ScheduleJson(v);
    }
    // Nested records recurse: Array calls Object for each element, which visits that record's own
    // table.
    template <class R>
    void Records(std::string_view n, const std::vector<R>& list, std::size_t) {
        j_[std::string(n)] = Array(list);
    }
    void Ids(std::string_view n, const std::vector<ItemID>& list, IdRule, std::size_t) {
        j_[std::string(n)] = ItemsJson(list);
    }
    void Ints(std::string_view n, const std::vector<std::int32_t>& list, IntRange, std::size_t) {
        j_[std::string(n)] = list;
    }
    void IntMap(std::string_view n, const OrderedDict<std::int32_t, std::int32_t>& map, IntRange,
                IntRange) {
        Json o = Json::object();
        // JSON object keys are strings, so the key 7 becomes "7"; ParseInt32 turns it back when
        // reading.
        for (const auto& e : map) o[std::to_string(e.first)] = e.second;
        j_[std::string(n)] = o;
    }
    void Counters(std::string_view n, const OrderedDict<ItemID, std::int32_t>& items) {
        Json o = Json::object();
        for (const auto& e : items) {
            const std::string_view name = ItemIDName(e.first);
            // An item without a name gets its number in decimal as the key, the second form that
            // reading tries.
            o[name.empty() ? std::to_string(ToInt(e.first)) : std::string(name)] = e.second;
        }
        j_[std::string(n)] = o;
    }
    // The two lists belong together by index: the ID at position i goes with the cell at position
    // i. The last argument plays no part in the JSON.
    void Formation(std::string_view n, const DoiHinh& d, const std::vector<ItemID>&) {
        Json slots = Json::array();
        for (const int2& c : d.quanSlots) slots.push_back(Json{{"x", c.x}, {"y", c.y}});
        j_[std::string(n)] = Json{{"quanIDs", ItemsJson(d.quanIDs)}, {"quanSlots", slots}};
    }

    // Visit is called with a const record here and with a mutable one when reading, so a single
    // table fixes the fields for both directions.
    template <class R>
    static Json Object(const R& r) {
        Json j = Json::object();
        ToJsonVisitor v(j);
        SaveFields<R>::Visit(r, v);
        return j;
    }
    template <class R>
    static Json Array(const std::vector<R>& list) {
        Json a = Json::array();
        for (const R& r : list) a.push_back(Object(r));
        return a;
    }

private:
    Json& j_;
};

// Reads a record's fields from a JSON object, following its table: strict about what is there,
// a missing field keeps the value a new record has.
class FromJsonVisitor {
public:
    explicit FromJsonVisitor(const Obj& o) : o_(o) {}

    // The overload follows the width of the field: this one requires a 32-bit value, the next a
    // 64-bit one. The table's ranges and ID rules are not applied in this visitor.
    void Int(std::string_view n, std::int32_t& v, IntRange) { o_.Int(Key(n), v); }
    void Int(std::string_view n, std::int64_t& v, IntRange) { o_.Long(Key(n), v); }
    void Real(std::string_view n, double& v, RealRange) { o_.Double(Key(n), v); }
    void Flag(std::string_view n, bool& v) { o_.Bool(Key(n), v); }
    void Id(std::string_view n, ItemID& v, IdRule) { o_.Item(Key(n), v); }
    void Id(std::string_view n, ScheduleID& v, IdRule) {
        // Obj has no reader for schedule IDs, so the lookup is done here, with the same rule that
        // an absent field changes nothing.
        if (const Json* id = o_.Find(Key(n))) v = ToSchedule(*id, o_.Path(Key(n)));
    }
    template <class R>
    void Records(std::string_view n, std::vector<R>& list, std::size_t) {
        // Record receives the path of its element, so an error deep inside a nested list still
        // names the full way to it.
        o_.Array(Key(n), list, &FromJsonVisitor::Record<R>);
    }
    void Ids(std::string_view n, std::vector<ItemID>& list, IdRule, std::size_t) {
        o_.Array(Key(n), list, Obj::ToItem);
    }
    void Ints(std::string_view n, std::vector<std::int32_t>& list, IntRange, std::size_t) {
        o_.Array(Key(n), list, Obj::ToInt32);
    }
    void IntMap(std::string_view n, OrderedDict<std::int32_t, std::int32_t>& map, IntRange,
                IntRange) {
        const Json* wins = o_.Find(Key(n));
        if (!wins) return;
        const std::string at = o_.Path(Key(n));
        if (!wins->is_object()) Fail(at, "expected an object, found " + Kind(*wins));
        // Cleared only after the field is known to be an object; from here on the JSON replaces
        // the old entries instead of merging with them.
        map.clear();
        for (const auto& [k, v] : wins->items()) {
            const std::string path = at + "/" + k;
            std::int32_t key = 0;
            if (!ParseInt32(k, key)) Fail(path, "a key must be an integer");
            // Distinct JSON keys can mean the same integer: "7" and "07" both parse to 7. The
            // check has to come before the insertion.
            if (map.ContainsKey(key)) Fail(path, "the key appears twice");
            map.AddUnchecked(key, Obj::ToInt32(v, path));
        }
    }
    void Counters(std::string_view n, OrderedDict<ItemID, std::int32_t>& items) {
        const Json* j = o_.Find(Key(n));
        if (!j) return;
        const std::string at = o_.Path(Key(n));
        if (!j->is_object()) Fail(at, "expected an object, found " + Kind(*j));
        items.clear();
        for (const auto& [k, v] : j->items()) {
            const std::string path = at + "/" + k;
            // Set by one of the first two branches below, or never used, because the last one
            // throws.
            ItemID id;
            std::int32_t number = 0;
            // The name is tried first, the number second, matching the two key forms that writing
            // produces.
            if (auto named = ItemIDFromString(k))
                id = *named;
            else if (ParseInt32(k, number))
                id = static_cast<ItemID>(number);
            else
                Fail(path, "unknown ItemID \"" + k + "\"");
            // Catches an item listed under both its name and its number, which JSON sees as two
            // different keys.
            if (items.ContainsKey(id)) Fail(path, "the key appears twice");
            items.AddUnchecked(id, Obj::ToInt32(v, path));
        }
    }
    void Formation(std::string_view n, DoiHinh& d, std::vector<ItemID>&) {
        const Json* j = o_.Find(Key(n));
        if (!j) return;
        const std::string at = o_.Path(Key(n));
        // A nested object gets its own strict reader: no fields but these two are accepted.
        Obj f(*j, at, {"quanIDs", "quanSlots"});
        f.Array("quanIDs", d.quanIDs, Obj::ToItem);
        f.Array("quanSlots", d.quanSlots, [](const Json& e, const std::string& path) {
            Obj c(e, path, {"x", "y"});
            int2 cell;
            c.Int("x", cell.x);
            c.Int("y", cell.y);
            return cell;
        });
        // Compares the lists as they stand after reading. If only one of them is in the JSON, the
        // other keeps the length it had in the record, and the two must still agree.
        if (d.quanIDs.size() != d.quanSlots.size())
            Fail(at, "quanIDs and quanSlots must have the same length");
    }

    // Starts from a new record for each element, so a missing field gets its default and never a
    // value from the element before.
    template <class R>
    static R Record(const Json& e, const std::string& path) {
        Obj o(e, path, FieldNames<R>());
        R r{};
        FromJsonVisitor v(o);
        SaveFields<R>::Visit(r, v);
        return r;
    }
    template <class R>
    static void Root(const Json& j, R& out) {
        // Reset first, so that fields missing from the JSON get defaults instead of what the
        // caller's record held. This happens before any check, so a failed read does not leave the
        // old record in place.
        out = R();
        Obj o(j, "", FieldNames<R>());
        FromJsonVisitor v(o);
        SaveFields<R>::Visit(out, v);
    }

private:
    // Obj takes the field names as C strings; the table's names are string literals.
    static const char* Key(std::string_view n) { return n.data(); }
    // Accepts a key only if the whole of it is a number in the 32-bit range.
    static bool ParseInt32(const std::string& k, std::int32_t& out) {
        try {
            std::size_t used = 0;
            const long n = std::stol(k, &used);
            // stol stops at the first character that does not fit: for "12a" it gives 12 with used
            // at 2, and the length of 3 exposes the rest.
            if (used != k.size() || n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max())
                return false;
            out = static_cast<std::int32_t>(n);
            return true;
        } catch (const std::logic_error&) {
            // stol reports text without a number and a value too large for long by exceptions that
            // both derive from logic_error.
            return false;
        }
    }

    const Obj& o_;
};

}  // namespace

// ---- to JSON and back, from the field tables ----

Json RecordJson::ToJson(const UserData& r) {
    return ToJsonVisitor::Object(r);
}
// The schedule file has a list at its root, so its JSON is an array, not an object.
Json RecordJson::ToJson(const ScheduleTaskList& r) {
    return ToJsonVisitor::Array(r);
}
Json RecordJson::ToJson(const CollectionData& r) {
    return ToJsonVisitor::Object(r);
}
Json RecordJson::ToJson(const DailyRewardPersistentData& r) {
    return ToJsonVisitor::Object(r);
}
Json RecordJson::ToJson(const UserShopData& r) {
    return ToJsonVisitor::Object(r);
}
Json RecordJson::ToJson(const UserSpinTalent& r) {
    return ToJsonVisitor::Object(r);
}

void RecordJson::FromJson(const Json& j, UserData& out) {
    FromJsonVisitor::Root(j, out);
}
void RecordJson::FromJson(const Json& j, ScheduleTaskList& out) {
    // With the empty root path, elements are reported as "/0", "/1" and so on. An input that is
    // not an array fails before the list is cleared.
    Obj::ReadArray(j, "", out, &FromJsonVisitor::Record<ScheduleTask>);
}
void RecordJson::FromJson(const Json& j, CollectionData& out) {
    FromJsonVisitor::Root(j, out);
}
void RecordJson::FromJson(const Json& j, DailyRewardPersistentData& out) {
    FromJsonVisitor::Root(j, out);
}
void RecordJson::FromJson(const Json& j, UserShopData& out) {
    FromJsonVisitor::Root(j, out);
}
void RecordJson::FromJson(const Json& j, UserSpinTalent& out) {
    FromJsonVisitor::Root(j, out);
}

// ---- files ----

namespace {
template <class T>
Json DumpAs(std::span<const std::uint8_t> bytes) {
    return RecordJson::ToJson(RecordCodec::Decode<T>(bytes));
}
// The JSON is read completely before encoding starts, so bad input throws without giving any
// bytes.
template <class T>
std::vector<std::uint8_t> WriteAs(const Json& j) {
    T r{};
    RecordJson::FromJson(j, r);
    return RecordCodec::Encode(r);
}
}  // namespace

// The match is exact, including case. The same six names are spelled out in DumpFile and
// WriteFile, so a new record type has to be added in all three.
bool RecordJson::IsTypeName(std::string_view type) {
    return type == "UserData" || type == "ScheduleTask" || type == "CollectionData" ||
           type == "DailyRewardPersistentData" || type == "UserShopData" ||
           type == "UserSpinTalent";
}

// Goes over the bytes twice: once for the class at the root, then again to decode the record
// chosen by it.
Json RecordJson::DumpFile(std::span<const std::uint8_t> bytes, std::string* typeName) {
    const std::string root = RecordCodec::RootClassName(bytes);
    std::string type = root;
    // A schedule stream has a generic list as its root, whose full name includes the element's
    // class and library. It is mapped to the short name, which WriteFile accepts.
    if (root == nrbf::DotNet::listName(
                    nrbf::TypeRef::classType("ScheduleTask", std::string(RecordCodec::kLibrary))))
        type = "ScheduleTask";
    // Set before the choice below, so for an unsupported class the caller still learns the name
    // although the call throws. The pointer may be null.
    if (typeName) *typeName = type;
    if (type == "UserData") return DumpAs<UserData>(bytes);
    if (type == "ScheduleTask") return DumpAs<ScheduleTaskList>(bytes);
    if (type == "CollectionData") return DumpAs<CollectionData>(bytes);
    if (type == "DailyRewardPersistentData") return DumpAs<DailyRewardPersistentData>(bytes);
    if (type == "UserShopData") return DumpAs<UserShopData>(bytes);
    if (type == "UserSpinTalent") return DumpAs<UserSpinTalent>(bytes);
    throw RecordTypeMismatch("save record",
                             root.empty() ? "stream without a class object at its root" : root);
}

// Takes the type names that DumpFile reports for the records it supports, so its output can be
// passed straight back.
std::vector<std::uint8_t> RecordJson::WriteFile(std::string_view type, const Json& j) {
    if (type == "UserData") return WriteAs<UserData>(j);
    if (type == "ScheduleTask") return WriteAs<ScheduleTaskList>(j);
    if (type == "CollectionData") return WriteAs<CollectionData>(j);
    if (type == "DailyRewardPersistentData") return WriteAs<DailyRewardPersistentData>(j);
    if (type == "UserShopData") return WriteAs<UserShopData>(j);
    if (type == "UserSpinTalent") return WriteAs<UserSpinTalent>(j);
    throw RecordJsonError(
        "unknown record type \"" + std::string(type) +
        "\" (one of UserData, ScheduleTask, CollectionData, DailyRewardPersistentData, "
        "UserShopData, UserSpinTalent)");
}

}  // namespace mf

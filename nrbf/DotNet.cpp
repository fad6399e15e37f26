/*
 * Builds lists, dictionaries, enumeration values and record objects as nodes of a Graph, and reads
 * such nodes back into views. The builders find or create class metadata by class name and
 * library, then hand it with the values to the graph. Metadata sits behind meta_ and may serve
 * many graphs, while the cached zeros, empty arrays and comparers refer to nodes of graph_ and
 * mean nothing in another graph. The growth functions work out the capacity or hash size of a
 * collection filled one item at a time.
 */
#include "nrbf/DotNet.h"

#include <algorithm>

#include "nrbf/FormatError.h"

namespace mf::nrbf {

// readList() recognises a list by this name up to the double bracket, so the two must change
// together.
std::string DotNet::listName(const TypeRef& element) {
    return "System.Collections.Generic.List`1[[" + element.qualifiedName() + "]]";
}

std::string DotNet::dictionaryName(const TypeRef& key, const TypeRef& value) {
    return "System.Collections.Generic.Dictionary`2[[" + key.qualifiedName() + "],[" +
           value.qualifiedName() + "]]";
}

std::string DotNet::keyValuePairName(const TypeRef& key, const TypeRef& value) {
    return "System.Collections.Generic.KeyValuePair`2[[" + key.qualifiedName() + "],[" +
           value.qualifiedName() + "]]";
}

TypeRef DotNet::listType(const TypeRef& element) {
    return TypeRef::classType(listName(element), "");
}

TypeRef DotNet::dictionaryType(const TypeRef& key, const TypeRef& value) {
    return TypeRef::classType(dictionaryName(key, value), "");
}

TypeRef DotNet::keyValuePairType(const TypeRef& key, const TypeRef& value) {
    return TypeRef::structType(keyValuePairName(key, value), "");
}

namespace {

// The result views either type.name or scratch, so it is valid only while both live unchanged.
std::string_view nameOf(const TypeRef& type, std::string& scratch) {
    // Relies on the order of the enumerators: every kind from Class onward must keep its full
    // class name in name.
    if (type.kind >= TypeRef::Kind::Class) return type.name;
    scratch = type.fullName();
    return scratch;
}

// Compares the number, names and order of the members; declared types are not compared, so the
// types of the first declaration stay in force.
template <class Members>
void checkSame(const ClassInfo& info, const Members& members) {
    bool same = info.memberNames.size() == members.size();
    for (std::size_t i = 0; same && i < members.size(); ++i) {
        same = info.memberNames[i] == members[i].first;
    }
    if (!same) {
        throw FormatError("class '" + info.name + "' is declared twice with different members");
    }
}

}  // namespace

// A given count tells apart classes that share a name, such as a dictionary of 3 members without
// KeyValuePairs and one of 4 with it. The result points into a vector that remember() may grow, so
// callers copy the shared pointer at once.
const ClassInfoPtr* DotNet::findInfo(std::string_view name, std::string_view library,
                                     std::size_t members) const {
    auto it = meta_->byName.find(name);
    if (it == meta_->byName.end()) return nullptr;
    for (const ClassInfoPtr& info : it->second) {
        if (info->library == library &&
            (members == kAnyCount || info->memberNames.size() == members)) {
            return &info;
        }
    }
    return nullptr;
}

// The map key views the name inside the first ClassInfo stored under it. That object stays in the
// list, so the view holds as long as the entry, provided that the name is not changed afterwards.
const ClassInfoPtr& DotNet::remember(std::shared_ptr<ClassInfo> info) {
    auto& list = meta_->byName[std::string_view(info->name)];
    list.push_back(std::move(info));
    return list.back();
}

ClassInfoPtr DotNet::classInfo(const TypeRef& type,
                               const std::vector<std::pair<std::string, TypeRef>>& members) {
    std::string scratch;
    std::string_view library =
        type.isSystem() ? std::string_view() : std::string_view(type.library);
    // Any member count matches here, so a second declaration with more or fewer members reaches
    // checkSame() and throws instead of being registered as another class.
    if (const ClassInfoPtr* known = findInfo(nameOf(type, scratch), library, kAnyCount)) {
        checkSame(**known, members);
        return *known;
    }
    std::vector<std::pair<std::string, MemberType>> declared;
    declared.reserve(members.size());
    for (const auto& [name, t] : members) declared.emplace_back(name, t.asMember());
    return classInfo(type, declared);
}

ClassInfoPtr DotNet::classInfo(const TypeRef& type,
                               const std::vector<std::pair<std::string, MemberType>>& members) {
    std::string scratch;
    std::string_view library =
        type.isSystem() ? std::string_view() : std::string_view(type.library);
    if (const ClassInfoPtr* known = findInfo(nameOf(type, scratch), library, kAnyCount)) {
        checkSame(**known, members);
        return *known;
    }
    auto info = std::make_shared<ClassInfo>();
    info->name = type.fullName();
    info->library = std::string(library);
    // Matcher in Graph.cpp reads this flag: objects of value types are compared by content,
    // without regard to whether a node is shared.
    info->valueType = type.kind == TypeRef::Kind::Struct || type.kind == TypeRef::Kind::Enum;
    for (const auto& [name, t] : members) {
        info->memberNames.push_back(name);
        info->memberTypes.push_back(t);
    }
    return remember(std::move(info));
}

// Fill runs only when no class of this name and member count is known. It must set exactly as many
// member names as members says, or the next lookup would miss the entry and register the class
// again.
template <class Fill>
ClassInfoPtr DotNet::systemInfo(std::string name, std::size_t members, bool valueType, Fill fill) {
    if (const ClassInfoPtr* known = findInfo(name, {}, members)) return *known;
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->valueType = valueType;
    fill(*info);
    return remember(std::move(info));
}

Value DotNet::object(const TypeRef& type,
                     const std::vector<std::pair<std::string, TypeRef>>& members,
                     std::vector<Value> values) {
    // Checked before any metadata is created, so a wrong count leaves both the metadata and the
    // graph as they were.
    if (values.size() != members.size()) {
        throw FormatError("class '" + type.fullName() + "' has " + std::to_string(members.size()) +
                          " members, given " + std::to_string(values.size()) + " values");
    }
    return graph_.addObject(classInfo(type, members), std::move(values));
}

Value DotNet::object(const TypeRef& type,
                     const std::vector<std::pair<std::string, MemberType>>& members,
                     std::vector<Value> values) {
    if (values.size() != members.size()) {
        throw FormatError("class '" + type.fullName() + "' has " + std::to_string(members.size()) +
                          " members, given " + std::to_string(values.size()) + " values");
    }
    return graph_.addObject(classInfo(type, members), std::move(values));
}

// Stores the value in the width of the underlying type. For a Byte enumeration the mask is (1 <<
// 8) - 1 = 255, so 300 is stored as 44 and -1 as 255; signed types keep the sign-extended 64 bits.
Value DotNet::enumValue(const TypeRef& enumType, std::int64_t value) {
    if (enumType.kind != TypeRef::Kind::Enum) {
        throw FormatError("'" + enumType.fullName() + "' is not an enumeration");
    }
    Value v = Value::primitive(enumType.primitive, static_cast<std::uint64_t>(value));
    // Eight-byte types keep all bits as set above; leaving them out also avoids a shift by 64,
    // which is undefined.
    if (primitiveSize(enumType.primitive) < 8) {
        std::uint64_t mask = (std::uint64_t{1} << (8 * primitiveSize(enumType.primitive))) - 1;
        bool isSigned = enumType.primitive == PrimitiveType::SByte ||
                        enumType.primitive == PrimitiveType::Int16 ||
                        enumType.primitive == PrimitiveType::Int32;
        v = Value::primitive(enumType.primitive,
                             isSigned ? static_cast<std::uint64_t>(value) : (value & mask));
    }
    return graph_.addObject(enumInfo(enumType), {v});
}

ClassInfoPtr DotNet::enumInfo(const TypeRef& enumType) {
    if (enumType.kind != TypeRef::Kind::Enum) {
        throw FormatError("'" + enumType.fullName() + "' is not an enumeration");
    }
    std::string_view library =
        enumType.isSystem() ? std::string_view() : std::string_view(enumType.library);
    if (const ClassInfoPtr* known = findInfo(enumType.name, library, 1)) return *known;
    return classInfo(enumType, std::vector<std::pair<std::string, TypeRef>>{
                                   {"value__", TypeRef::of(enumType.primitive)}});
}

Value DotNet::zeroOf(const TypeRef& t) {
    switch (t.kind) {
        case TypeRef::Kind::Primitive:
            // A decimal keeps its digits as text in a node, so its zero needs a node too and
            // cannot be made from bits.
            if (t.primitive == PrimitiveType::Decimal) return graph_.addDecimal("0");
            return Value::primitive(t.primitive, 0);
        case TypeRef::Kind::Enum: {
            // One shared zero per enumeration (value types are written inline at each use).
            auto it = zeros_.find(std::string_view(t.name));
            if (it != zeros_.end()) return it->second;
            Value z = enumValue(t, 0);
            zeros_.emplace(t.name, z);
            return z;
        }
        case TypeRef::Kind::Struct:
            // Reached only when a list of structs has spare slots and the caller gave no padding.
            throw FormatError("the default value of struct '" + t.name +
                              "' is needed: pass it as the padding");
        default:
            return Value();
    }
}

Value DotNet::array(const TypeRef& element, std::vector<Value> values) {
    switch (element.kind) {
        case TypeRef::Kind::Primitive:
            return graph_.addPrimitiveArray(element.primitive, std::move(values));
        case TypeRef::Kind::String:
            return graph_.addStringArray(std::move(values));
        case TypeRef::Kind::Object:
            return graph_.addObjectArray(std::move(values));
        default:
            return graph_.addTypedArray(element.asArrayElement(), std::move(values));
    }
}

Value DotNet::emptyArray(const TypeRef& element) {
    // The platform's lists share one static empty array per element type.
    std::string key = element.qualifiedName();
    auto it = emptyArrays_.find(key);
    if (it != emptyArrays_.end()) return it->second;
    Value a = array(element, {});
    emptyArrays_.emplace(key, a);
    return a;
}

Value DotNet::list(const TypeRef& element, std::vector<Value> items, std::int32_t capacity,
                   std::int32_t version, Value padding) {
    // Also rejects a negative capacity, since the item count is at least 0. Past this test the
    // count fits an int32, so the cast below loses nothing.
    if (capacity < static_cast<std::int64_t>(items.size())) {
        throw FormatError("list capacity " + std::to_string(capacity) + " below its " +
                          std::to_string(items.size()) + " items");
    }
    auto size = static_cast<std::int32_t>(items.size());
    Value itemsArray;
    if (capacity == 0) {
        itemsArray = emptyArray(element);
    } else {
        // Filler is worked out only when slots are left over, so a full list of structs needs no
        // padding. With 5 items and capacity 8, three slots get the same filler value.
        Value pad = static_cast<std::size_t>(capacity) > items.size()
                        ? (padding.isNull() ? zeroOf(element) : padding)
                        : Value();
        items.resize(static_cast<std::size_t>(capacity), pad);
        itemsArray = array(element, std::move(items));
    }
    return graph_.addObject(listInfo(element),
                            {itemsArray, Value::int32(size), Value::int32(version)});
}

// The reference points into meta_->lists and is void once another element type is added, so use it
// at once, as list() does. The name is built only on a miss.
const ClassInfoPtr& DotNet::listInfo(const TypeRef& element) {
    for (const ListInfo& l : meta_->lists)
        if (l.element == element) return l.info;
    ClassInfoPtr info = systemInfo(listName(element), 3, false, [&](ClassInfo& c) {
        c.memberNames = {"_items", "_size", "_version"};
        c.memberTypes = {element.asArrayMember(), MemberType::ofPrimitive(PrimitiveType::Int32),
                         MemberType::ofPrimitive(PrimitiveType::Int32)};
    });
    meta_->lists.push_back({element, std::move(info)});
    return meta_->lists.back().info;
}

// A new entry has its three class pointers empty; dictionary() fills those on first need. The
// reference is void once another entry is added, so nothing called while dictionary() holds it may
// come back here.
DotNet::DictionaryInfo& DotNet::dictionaryInfo(const TypeRef& key, const TypeRef& value) {
    for (DictionaryInfo& d : meta_->dictionaries)
        if (d.key == key && d.value == value) return d;
    DictionaryInfo d{key, value, keyValuePairName(key, value), comparerName(key), {}, {}, {}};
    meta_->dictionaries.push_back(std::move(d));
    return meta_->dictionaries.back();
}

Value DotNet::list(const TypeRef& element, std::vector<Value> items, Value padding) {
    // Taken before items is moved from, as the arguments of the call below may be evaluated in any
    // order. Five items give capacity 8 and version 5, one step of the version for each Add.
    auto count = static_cast<std::int32_t>(items.size());
    return list(element, std::move(items), listCapacityAfterAdds(count), count, padding);
}

std::string DotNet::comparerName(const TypeRef& key) {
    std::string kind;
    switch (key.kind) {
        case TypeRef::Kind::Primitive:
        case TypeRef::Kind::String:
            kind = "GenericEqualityComparer`1";
            break;
        case TypeRef::Kind::Enum:
            kind = "EnumEqualityComparer`1";
            break;
        default:
            kind = "ObjectEqualityComparer`1";
            break;
    }
    return "System.Collections.Generic." + kind + "[[" + key.qualifiedName() + "]]";
}

Value DotNet::defaultComparer(const TypeRef& key) {
    return comparerNamed(comparerName(key));
}

Value DotNet::comparerNamed(const std::string& name) {
    // EqualityComparer<K>.Default is one object, so every dictionary of K shares it.
    auto it = comparers_.find(name);
    if (it != comparers_.end()) return it->second;
    Value c = graph_.addObject(systemInfo(name, 0, false, [](ClassInfo&) {}),
                               std::initializer_list<Value>{});
    comparers_.emplace(name, c);
    return c;
}

Value DotNet::dictionary(const TypeRef& key, const TypeRef& value,
                         std::vector<std::pair<Value, Value>> entries, std::int32_t version,
                         std::int32_t hashSize) {
    if (hashSize < 0 || (hashSize == 0 && !entries.empty())) {
        throw FormatError("dictionary of " + std::to_string(entries.size()) +
                          " entries with hash size " + std::to_string(hashSize));
    }
    DictionaryInfo& cached = dictionaryInfo(key, value);
    const std::string& kvpName = cached.pairName;
    // Same order as the member names set below; KeyValuePairs, when present, comes last.
    std::vector<Value> values = {Value::int32(version), comparerNamed(cached.comparerName),
                                 Value::int32(hashSize)};
    bool withPairs = hashSize > 0;
    // Depends on the hash size, not on the entries: a dictionary with hash size 7 and no entries
    // still gets an empty KeyValuePairs array.
    if (withPairs) {
        if (!cached.pair) {
            cached.pair = systemInfo(kvpName, 2, true, [&](ClassInfo& c) {
                c.memberNames = {"key", "value"};
                c.memberTypes = {key.asMember(), value.asMember()};
            });
        }
        std::vector<Value> pairs;
        pairs.reserve(entries.size());
        for (auto& [k, v] : entries) pairs.push_back(graph_.addObject(cached.pair, {k, v}));
        values.push_back(
            graph_.addTypedArray(MemberType::ofSystemClass(kvpName), std::move(pairs)));
    }
    // Both forms carry the same class name and differ in member count, so each has its own slot
    // here and is looked up by 4 or 3 members.
    ClassInfoPtr& info = withPairs ? cached.withPairs : cached.withoutPairs;
    if (!info) {
        info = systemInfo(dictionaryName(key, value), withPairs ? 4 : 3, false, [&](ClassInfo& c) {
            c.memberNames = {"Version", "Comparer", "HashSize"};
            c.memberTypes = {MemberType::ofPrimitive(PrimitiveType::Int32),
                             MemberType::ofSystemClass(comparerName(key)),
                             MemberType::ofPrimitive(PrimitiveType::Int32)};
            if (withPairs) {
                c.memberNames.push_back("KeyValuePairs");
                c.memberTypes.push_back(MemberType::ofSystemClass(kvpName + "[]"));
            }
        });
    }
    return graph_.addObject(info, std::move(values));
}

Value DotNet::dictionary(const TypeRef& key, const TypeRef& value,
                         std::vector<std::pair<Value, Value>> entries) {
    auto count = static_cast<std::int32_t>(entries.size());
    // Four entries give version 4 and hash size 7.
    return dictionary(key, value, std::move(entries), count, dictionaryHashSizeAfterAdds(count));
}

namespace {

const Node& objectNamed(const Graph& g, Value v, std::string_view prefix, const char* what) {
    const Node& n = g.object(v);
    if (n.className().rfind(prefix, 0) != 0) {
        throw FormatError(std::string("expected ") + what + ", found an object of class '" +
                          n.className() + "'");
    }
    return n;
}

}  // namespace

// The items view the array node's own storage, so they are valid only while the graph keeps that
// node unchanged. Slots past _size are left out: a _size of 5 in an array of 8 gives 5 items and
// capacity 8.
ListView DotNet::readList(const Graph& g, Value v) {
    const Node& list = objectNamed(g, v, "System.Collections.Generic.List`1[[", "a list");
    ListView view;
    std::int32_t size = list.at("_size").asInt32();
    view.version = list.at("_version").asInt32();
    const Value& items = list.at("_items");
    if (items.isNull()) {
        if (size != 0)
            throw FormatError("list of " + std::to_string(size) + " items without _items");
        return view;
    }
    const Node& array = g.array(items);
    // The sign is tested first, as a negative size cast to size_t would become huge.
    if (size < 0 || static_cast<std::size_t>(size) > array.values.size()) {
        throw FormatError("list _size " + std::to_string(size) + " outside its _items of " +
                          std::to_string(array.values.size()));
    }
    view.capacity = static_cast<std::int32_t>(array.values.size());
    view.items = std::span<const Value>(array.values.data(), static_cast<std::size_t>(size));
    return view;
}

DictionaryView DotNet::readDictionary(const Graph& g, Value v) {
    const Node& dict =
        objectNamed(g, v, "System.Collections.Generic.Dictionary`2[[", "a dictionary");
    DictionaryView view;
    view.version = dict.at("Version").asInt32();
    view.hashSize = dict.at("HashSize").asInt32();
    view.comparer = dict.at("Comparer");
    if (view.hashSize < 0)
        throw FormatError("dictionary HashSize " + std::to_string(view.hashSize));
    const Value* pairs = dict.find("KeyValuePairs");
    if (!pairs || pairs->isNull()) {
        if (view.hashSize != 0 && pairs) {
            throw FormatError("dictionary with HashSize " + std::to_string(view.hashSize) +
                              " and no KeyValuePairs");
        }
        return view;
    }
    const Node& array = g.array(*pairs);
    view.entries.reserve(array.values.size());
    // The pairs share their class metadata: its name and member places are looked up once.
    const ClassInfo* known = nullptr;
    std::size_t key = 0, value = 0;
    for (const Value& p : array.values) {
        if (p.isNull()) throw FormatError("null entry in a dictionary's KeyValuePairs");
        const Node& pair = g.object(p);
        // Runs for the first pair and whenever the metadata object changes; the other pairs reuse
        // the two positions.
        if (pair.classInfo.get() != known) {
            objectNamed(g, p, "System.Collections.Generic.KeyValuePair`2[[", "a key/value pair");
            // at() returns a reference into pair.values, so the distance from its start is the
            // member's index, 0 for the first member.
            key = static_cast<std::size_t>(&pair.at("key") - pair.values.data());
            value = static_cast<std::size_t>(&pair.at("value") - pair.values.data());
            known = pair.classInfo.get();
        }
        if (std::max(key, value) >= pair.values.size()) {
            // Fewer values than the metadata names: fails as at() does.
            view.entries.emplace_back(pair.at("key"), pair.at("value"));
            continue;
        }
        view.entries.emplace_back(pair.values[key], pair.values[value]);
    }
    return view;
}

std::int64_t DotNet::readEnum(const Graph& g, Value v) {
    Value inner = v;
    if (v.isRef()) inner = g.object(v).at("value__");
    if (!inner.isPrimitive()) throw FormatError("expected an enumeration value");
    switch (inner.primitiveType()) {
        case PrimitiveType::Int32:
            return inner.asInt32();
        case PrimitiveType::Int64:
            return inner.asInt64();
        case PrimitiveType::Int16:
            return inner.asInt16();
        case PrimitiveType::SByte:
            return inner.asSByte();
        case PrimitiveType::Byte:
            return inner.asByte();
        case PrimitiveType::UInt16:
            return inner.asUInt16();
        case PrimitiveType::UInt32:
            return inner.asUInt32();
        case PrimitiveType::UInt64:
            // Values above the int64 range come out negative, 2^64 - 1 as -1; passing -1 to
            // enumValue() stores the same bits again.
            return static_cast<std::int64_t>(inner.asUInt64());
        default:
            throw FormatError("an enumeration over " +
                              std::string(toString(inner.primitiveType())));
    }
}

// Starts at 4 and doubles until the count fits: 4 items give 4, 5 give 8, 9 give 16.
std::int32_t DotNet::listCapacityAfterAdds(std::int32_t count) {
    if (count <= 0) return 0;
    // 64 bits hold the doubling past 2^30, which would overflow an int32 before the cap applies.
    std::int64_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, 0x7FEFFFFF));
}

namespace {

// The platform's table of hash sizes; beyond it the next prime of its own rule is used.
constexpr std::int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root. hashPrime() passes only odd numbers larger
// than the last table entry.
bool isPrime(std::int64_t n) {
    if ((n & 1) == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

}  // namespace

// Takes the first table entry that is large enough, which is the smallest only because the table
// ascends; 0 gives 3 and 34 gives 37.
std::int32_t DotNet::hashPrime(std::int32_t min) {
    for (std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // min | 1 makes the start odd, so steps of 2 visit only odd numbers. Primes one above a
    // multiple of 101 are passed over; if none is left below the limit, min itself is returned.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
        if (isPrime(i) && (i - 1) % 101 != 0) return static_cast<std::int32_t>(i);
    }
    return min;
}

// Replays the growth instead of asking for the next prime above count, because the steps matter:
// 20 entries go 3, 7, 17, 37, while hashPrime(20) is 23.
std::int32_t DotNet::dictionaryHashSizeAfterAdds(std::int32_t count) {
    if (count <= 0) return 0;
    std::int64_t size = hashPrime(0);
    while (size < count) {
        std::int64_t doubled = 2 * size;
        // The platform caps growth at its largest array length.
        if (doubled > 0x7FEFFFFD) return 0x7FEFFFFD;
        size = hashPrime(static_cast<std::int32_t>(doubled));
    }
    return static_cast<std::int32_t>(size);
}

}  // namespace mf::nrbf

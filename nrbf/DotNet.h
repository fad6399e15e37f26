// Builders and readers for the platform shapes that records are made of: the generic list
// (List`1: _items, _size, _version), the generic dictionary through its custom serialisation
// (Version, Comparer, HashSize, KeyValuePairs), KeyValuePair`2, and enumerations as objects with
// value__. It knows only the platform's types, nothing of any program's records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nrbf/Graph.h"
#include "nrbf/TypeRef.h"

namespace mf::nrbf {

struct ListView {
    std::span<const Value> items;  // the first _size elements of _items
    std::int32_t capacity = 0;     // length of _items
    std::int32_t version = 0;
};

struct DictionaryView {
    std::vector<std::pair<Value, Value>> entries;  // in stream order
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
    Value comparer;
};

class DotNet {
public:
    // The metadata of List<T> and of Dictionary<K, V> with its pair, by element types, so each
    // platform name is built once rather than once per list.
    struct ListInfo {
        TypeRef element;
        ClassInfoPtr info;
    };
    struct DictionaryInfo {
        TypeRef key, value;
        std::string pairName;
        std::string comparerName;  // of the key's default comparer
        ClassInfoPtr pair, withPairs, withoutPairs;
    };
    // Class metadata, which may outlive one graph: the builders of many graphs of the same
    // classes (a store writing its record after every change) share one, so the names and
    // member types of each class are made once. A DotNet given none keeps its own.
    struct Metadata {
        std::vector<ListInfo> lists;
        std::vector<DictionaryInfo> dictionaries;
        // By class name (keys view the names inside the ClassInfo objects).
        std::unordered_map<std::string_view, std::vector<ClassInfoPtr>> byName;
    };

    explicit DotNet(Graph& graph, Metadata* shared = nullptr)
        : graph_(graph),
          own_(shared ? nullptr : std::make_unique<Metadata>()),
          meta_(shared ? shared : own_.get()) {}

    Graph& graph() { return graph_; }

    // Metadata of a record class; one shared ClassInfo per (name, library). Members are
    // (field name, declared type) in declaration order.
    ClassInfoPtr classInfo(const TypeRef& type,
                           const std::vector<std::pair<std::string, TypeRef>>& members);
    Value object(const TypeRef& type, const std::vector<std::pair<std::string, TypeRef>>& members,
                 std::vector<Value> values);
    // The same with the members' declared types given directly (for array-typed fields:
    // `TypeRef::asArrayMember()` of the element type).
    ClassInfoPtr classInfo(const TypeRef& type,
                           const std::vector<std::pair<std::string, MemberType>>& members);
    Value object(const TypeRef& type,
                 const std::vector<std::pair<std::string, MemberType>>& members,
                 std::vector<Value> values);

    // An enumeration value: an object of the enumeration's class with the member value__.
    Value enumValue(const TypeRef& enumType, std::int64_t value);
    // The enumeration's class metadata, for callers that add many values of one enumeration
    // (graph().addObject(info, {Value::int32(v)}) then skips the lookup by name).
    ClassInfoPtr enumInfo(const TypeRef& enumType);

    // List<T>. `items` are the elements (values of T: primitives, string nodes, objects);
    // `_items` gets `capacity` slots, the unused ones holding T's default: null, 0, the enum
    // value 0, or for a struct `padding` (required then). Capacity 0 gives the platform's shared
    // empty array, one per element type in this graph.
    Value list(const TypeRef& element, std::vector<Value> items, std::int32_t capacity,
               std::int32_t version, Value padding = Value());
    // A list as made by `new List<T>()` and one Add per item.
    Value list(const TypeRef& element, std::vector<Value> items, Value padding = Value());

    // Dictionary<K, V>. HashSize 0 (a dictionary that never held an entry) has no
    // KeyValuePairs member, as the platform writes it.
    Value dictionary(const TypeRef& key, const TypeRef& value,
                     std::vector<std::pair<Value, Value>> entries, std::int32_t version,
                     std::int32_t hashSize);
    // A dictionary as made by `new Dictionary<K, V>()` and one Add per entry.
    Value dictionary(const TypeRef& key, const TypeRef& value,
                     std::vector<std::pair<Value, Value>> entries);

    // The comparer object the platform writes for EqualityComparer<K>.Default (one per key type
    // and graph, as the platform's is a singleton).
    Value defaultComparer(const TypeRef& key);
    // GenericEqualityComparer`1 for primitives and strings, EnumEqualityComparer`1 for
    // enumerations, ObjectEqualityComparer`1 otherwise.
    static std::string comparerName(const TypeRef& key);

    // Readers; they throw FormatError naming what is wrong.
    static ListView readList(const Graph& g, Value v);
    static DictionaryView readDictionary(const Graph& g, Value v);
    // value__ of an enumeration object (a plain integer primitive is accepted too).
    static std::int64_t readEnum(const Graph& g, Value v);

    // Names.
    static std::string listName(const TypeRef& element);
    static std::string dictionaryName(const TypeRef& key, const TypeRef& value);
    static std::string keyValuePairName(const TypeRef& key, const TypeRef& value);
    static TypeRef listType(const TypeRef& element);
    static TypeRef dictionaryType(const TypeRef& key, const TypeRef& value);
    static TypeRef keyValuePairType(const TypeRef& key, const TypeRef& value);

    // The platform's growth rules.
    static std::int32_t listCapacityAfterAdds(std::int32_t count);
    static std::int32_t dictionaryHashSizeAfterAdds(std::int32_t count);
    // The smallest of the platform's hash primes that is at least `min`.
    static std::int32_t hashPrime(std::int32_t min);

private:
    Value zeroOf(const TypeRef& t);
    Value comparerNamed(const std::string& name);
    Value emptyArray(const TypeRef& element);
    Value array(const TypeRef& element, std::vector<Value> values);

    static constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);
    const ClassInfoPtr* findInfo(std::string_view name, std::string_view library,
                                 std::size_t members) const;
    const ClassInfoPtr& remember(std::shared_ptr<ClassInfo> info);
    template <class Fill>
    ClassInfoPtr systemInfo(std::string name, std::size_t members, bool valueType, Fill fill);

    const ClassInfoPtr& listInfo(const TypeRef& element);
    DictionaryInfo& dictionaryInfo(const TypeRef& key, const TypeRef& value);

    Graph& graph_;
    std::unique_ptr<Metadata> own_;
    Metadata* meta_;
    std::map<std::string, Value, std::less<>> emptyArrays_;
    std::map<std::string, Value, std::less<>> zeros_;
    std::map<std::string, Value, std::less<>> comparers_;
};

}  // namespace mf::nrbf

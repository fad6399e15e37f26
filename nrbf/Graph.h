// A value graph read from or to be written to an MS-NRBF stream. The graph owns its nodes
// (strings, class objects, arrays); values refer to nodes by id, so one node referred to from
// two places is one shared object in the stream, and cycles are representable.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nrbf/ClassInfo.h"
#include "nrbf/Value.h"

namespace mf::nrbf {

enum class NodeKind : std::uint8_t { String, Object, Array };

enum class ArrayKind : std::uint8_t {
    SinglePrimitive,  // ArraySinglePrimitive: a one-dimensional array of one primitive type
    SingleString,     // ArraySingleString: string[]
    SingleObject,     // ArraySingleObject: object[]
    Binary,           // BinaryArray: any other array (typed element, rank, bounds)
};

// The stream's BinaryArrayType codes.
enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Each field means something only for its kind: `text` for strings, `classInfo` for objects,
// the array fields for arrays; `values` for objects and arrays. A node's storage is reused
// after Graph::clear(), so fields of another kind may hold what an earlier node left there.
// The fields every node touches come first, in one cache line.
struct alignas(64) Node {
    NodeKind kind = NodeKind::String;
    ArrayKind arrayKind = ArrayKind::SingleObject;
    BinaryArrayType binaryArrayType = BinaryArrayType::Single;  // Binary
    ClassInfoPtr classInfo;                                     // Object
    std::vector<Value> values;  // Object: members in ClassInfo order. Array: elements, row-major.
    std::string text;           // String (also the text of a Decimal)

    // Arrays.
    MemberType elementType;  // element type (SinglePrimitive: ofPrimitive(t); Binary: as declared)
    std::vector<std::int32_t> lengths;      // Binary: one per dimension
    std::vector<std::int32_t> lowerBounds;  // Binary offset forms: one per dimension

    bool isString() const { return kind == NodeKind::String; }
    bool isObject() const { return kind == NodeKind::Object; }
    bool isArray() const { return kind == NodeKind::Array; }
    const std::string& className() const;  // "" for non-objects

    // Members by name (objects only); `at` throws FormatError naming the class and the member.
    const Value* find(std::string_view member) const;
    const Value& at(std::string_view member) const;
};

class Graph {
public:
    Value root;

    Graph() = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;
    Graph(const Graph& other);
    Graph& operator=(const Graph& other);

    std::size_t size() const { return size_; }
    // Drops every node; their storage is kept and reused by the nodes added next.
    void clear();

    Value addString(std::string text);
    Value addDecimal(std::string text);
    Value addObject(const ClassInfoPtr& info, std::vector<Value> members);
    Value addObject(const ClassInfoPtr& info, std::initializer_list<Value> members);
    Value addPrimitiveArray(PrimitiveType element, std::vector<Value> elements);
    Value addStringArray(std::vector<Value> elements);
    Value addObjectArray(std::vector<Value> elements);
    // A one-dimensional BinaryArray of the declared element type (for example Class "UserHero"
    // or SystemClass "System.Collections.Generic.KeyValuePair`2[[...],[...]]").
    Value addTypedArray(const MemberType& element, std::vector<Value> elements);
    Value addNode(Node node);
    // A new node at the end, filled in place by the caller: a string node with no values,
    // whose other fields the caller sets for the kind it gives the node (this reuses the
    // storage of a node dropped by clear()). References to nodes stay valid while nodes are
    // added.
    Node& appendNode(NodeId& id) {
        if (size_ >= 0xFFFFFFFFu || size_ == blocks_.size() * kBlock) [[unlikely]]
            addBlock();
        id = static_cast<NodeId>(size_);
        Node& n = blocks_[size_ / kBlock][size_ % kBlock];
        ++size_;
        // Only what every node uses is reset; the fields of each kind are set by whoever
        // gives the node that kind, so a reused node costs one cache line.
        n.kind = NodeKind::String;
        n.values.clear();
        return n;
    }

    // Checked access: a null or primitive value, or an id out of range, throws FormatError.
    Node& node(Value v) { return node(v.asRef()); }
    const Node& node(Value v) const { return node(v.asRef()); }
    Node& node(NodeId id) { return const_cast<Node&>(std::as_const(*this).node(id)); }
    const Node& node(NodeId id) const {
        if (id >= size_) [[unlikely]]
            outOfRange(id);
        return blocks_[id / kBlock][id % kBlock];
    }
    // The object node `v` refers to; with `className` also checks the class's name.
    const Node& object(Value v, std::string_view className = {}) const {
        const Node& n = node(v);
        if (!n.isObject() || (!className.empty() && n.className() != className)) [[unlikely]]
            notAnObject(n, className);
        return n;
    }
    const Node& array(Value v) const;
    const std::string& string(Value v) const;  // also the text of a Decimal
    // Convenience for readers of records: member `name` of the object `v` refers to.
    const Value& member(Value v, std::string_view name) const { return object(v).at(name); }

private:
    [[noreturn]] [[gnu::cold]] void outOfRange(NodeId id) const;
    [[noreturn]] [[gnu::cold]] static void notAnObject(const Node& n, std::string_view className);
    // Room for the next node (or FormatError at the limit of node ids).
    [[gnu::noinline]] void addBlock();
    Value addArray(ArrayKind kind, BinaryType binaryType, PrimitiveType primitive,
                   std::string_view className, std::string_view library,
                   std::vector<Value> elements);

    static constexpr std::size_t kBlock = 128;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    std::size_t size_ = 0;
};

// Structural equality of two graphs from two roots: same shapes, same primitives, same strings,
// same class metadata, and the same sharing (a node shared on one side is shared on the other).
bool equivalent(const Graph& a, Value va, const Graph& b, Value vb);
inline bool equivalent(const Graph& a, const Graph& b) {
    return equivalent(a, a.root, b, b.root);
}

// A readable multi-line dump of the graph from `v`, for diagnostics and test failures.
std::string describe(const Graph& g, Value v);

}  // namespace mf::nrbf

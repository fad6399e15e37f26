/*
 * Stores nodes in blocks and refers to them by index, so a Value names a node only within its own
 * graph. The add functions take the next free node, fill it and return a reference or, for
 * decimals, a primitive that carries the node's index. Lookups by member go through the node's
 * class metadata. clear() keeps the blocks, so a graph built again reuses their storage.
 * equivalent() and describe() walk the nodes reachable from a given value and cope with shared and
 * cyclic nodes.
 */
#include "nrbf/Graph.h"

#include <unordered_map>
#include <utility>

#include "nrbf/FormatError.h"

namespace mf::nrbf {

namespace {
const std::string kEmpty;
}

// Strings, arrays and objects without metadata yield the file-level empty string, because the
// result is a reference and needs an object that outlives the call.
const std::string& Node::className() const {
    return kind == NodeKind::Object && classInfo ? classInfo->name : kEmpty;
}

// Null covers four cases: not an object, no metadata, no such member, or a member whose value is
// missing because the node holds fewer values than names.
const Value* Node::find(std::string_view member) const {
    if (kind != NodeKind::Object || !classInfo) return nullptr;
    int i = classInfo->indexOf(member);
    if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
    return &values[static_cast<std::size_t>(i)];
}

const Value& Node::at(std::string_view member) const {
    if (const Value* v = find(member)) return *v;
    if (kind != NodeKind::Object) {
        throw FormatError("member '" + std::string(member) +
                          "' asked of a node that is not an object");
    }
    throw FormatError("class '" + className() + "' has no member '" + std::string(member) + "'");
}

// Nodes are added in index order to an empty graph, so each copy gets the index of its original
// and the references inside the nodes, and root, stay right without translation.
Graph::Graph(const Graph& other) : root(other.root) {
    for (std::size_t i = 0; i < other.size_; ++i) addNode(other.node(static_cast<NodeId>(i)));
}

Graph& Graph::operator=(const Graph& other) {
    // Without this test clear() would drop the nodes that are about to be copied.
    if (this != &other) {
        clear();
        for (std::size_t i = 0; i < other.size_; ++i) addNode(other.node(static_cast<NodeId>(i)));
        root = other.root;
    }
    return *this;
}

// Only the count is reset; blocks and the storage inside their nodes stay for reuse. Indexes are
// handed out again, so a Value made before this call must not be used afterwards.
void Graph::clear() {
    size_ = 0;
    root = Value();
}

// The limit keeps the node count in 32 bits. A block is added only when all slots are taken, and
// the blocks already there do not move, so references to nodes and views of their values survive
// growth.
void Graph::addBlock() {
    if (size_ >= 0xFFFFFFFFu) throw FormatError("graph of more than 2^32 - 1 nodes");
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<Node[]>(kBlock));
}

Value Graph::addNode(Node node) {
    NodeId id = 0;
    appendNode(id) = std::move(node);
    return Value::ref(id);
}

void Graph::outOfRange(NodeId id) const {
    throw FormatError("reference to node " + std::to_string(id) + " of a graph of " +
                      std::to_string(size_));
}

Value Graph::addString(std::string text) {
    NodeId id = 0;
    Node& n = appendNode(id);
    n.kind = NodeKind::String;
    n.text = std::move(text);
    return Value::ref(id);
}

// The digits go into a string node, and the returned primitive carries its index; string() follows
// that index back to the text.
Value Graph::addDecimal(std::string text) {
    return Value::decimal(addString(std::move(text)).node());
}

Value Graph::addObject(const ClassInfoPtr& info, std::vector<Value> members) {
    NodeId id = 0;
    Node& n = appendNode(id);
    n.kind = NodeKind::Object;
    // Assigns only on a change, which spares the reference count updates when a reused node
    // already holds this metadata.
    if (n.classInfo != info) n.classInfo = info;
    n.values = std::move(members);
    return Value::ref(id);
}

Value Graph::addObject(const ClassInfoPtr& info, std::initializer_list<Value> members) {
    NodeId id = 0;
    Node& n = appendNode(id);
    n.kind = NodeKind::Object;
    if (n.classInfo != info) n.classInfo = info;
    n.values.assign(members);
    return Value::ref(id);
}

// A one-dimensional array, filled in place so a reused node keeps its storage.
Value Graph::addArray(ArrayKind kind, BinaryType binaryType, PrimitiveType primitive,
                      std::string_view className, std::string_view library,
                      std::vector<Value> elements) {
    NodeId id = 0;
    Node& n = appendNode(id);
    n.kind = NodeKind::Array;
    n.arrayKind = kind;
    n.binaryArrayType = BinaryArrayType::Single;
    n.elementType.binaryType = binaryType;
    n.elementType.primitive = primitive;
    n.elementType.className.assign(className);
    n.elementType.library.assign(library);
    // The single dimension is the number of elements. Lower bounds are cleared because a reused
    // node may hold those of an earlier array.
    n.lengths.assign(1, static_cast<std::int32_t>(elements.size()));
    n.lowerBounds.clear();
    n.values = std::move(elements);
    return Value::ref(id);
}

Value Graph::addPrimitiveArray(PrimitiveType element, std::vector<Value> elements) {
    return addArray(ArrayKind::SinglePrimitive, BinaryType::Primitive, element, {}, {},
                    std::move(elements));
}

Value Graph::addStringArray(std::vector<Value> elements) {
    return addArray(ArrayKind::SingleString, BinaryType::String, PrimitiveType::Null, {}, {},
                    std::move(elements));
}

Value Graph::addObjectArray(std::vector<Value> elements) {
    return addArray(ArrayKind::SingleObject, BinaryType::Object, PrimitiveType::Null, {}, {},
                    std::move(elements));
}

Value Graph::addTypedArray(const MemberType& element, std::vector<Value> elements) {
    return addArray(ArrayKind::Binary, element.binaryType, element.primitive, element.className,
                    element.library, std::move(elements));
}

void Graph::notAnObject(const Node& n, std::string_view className) {
    if (!n.isObject()) throw FormatError("expected an object, found a string or an array");
    throw FormatError("expected an object of class '" + std::string(className) + "', found '" +
                      n.className() + "'");
}

const Node& Graph::array(Value v) const {
    const Node& n = node(v);
    if (!n.isArray()) throw FormatError("expected an array, found a string or an object");
    return n;
}

const std::string& Graph::string(Value v) const {
    if (v.isPrimitive() && v.primitiveType() == PrimitiveType::Decimal) {
        return node(Value::ref(v.node())).text;
    }
    const Node& n = node(v);
    if (!n.isString()) throw FormatError("expected a string, found an object or an array");
    return n.text;
}

}  // namespace mf::nrbf

namespace mf::nrbf {

namespace {

// Walks two graphs in step. ab_ and ba_ record which node of one side was matched to which of the
// other, in both directions, so the matching stays one to one.
class Matcher {
public:
    Matcher(const Graph& a, const Graph& b) : a_(a), b_(b) {}

    bool values(Value x, Value y, int depth) {
        if (x.kind() != y.kind()) return false;
        if (x.isNull()) return true;
        if (x.isPrimitive()) {
            if (x.primitiveType() != y.primitiveType()) return false;
            // Compared as text because the indexes differ between graphs; 1.0 and 1.00 are
            // therefore unequal.
            if (x.primitiveType() == PrimitiveType::Decimal) return a_.string(x) == b_.string(y);
            return x.bits() == y.bits();
        }
        // An index outside its graph makes the values unequal here, where node() would throw.
        if (x.node() >= a_.size() || y.node() >= b_.size()) return false;
        return nodes(x.node(), y.node(), depth);
    }

private:
    bool nodes(NodeId x, NodeId y, int depth) {
        if (depth > 10000) return false;
        const Node& p = a_.node(x);
        const Node& q = b_.node(y);
        // One side with a value type is enough. Such nodes have no identity and may be shared on
        // one side and copied on the other, so they are not recorded and are compared again at
        // each use; in a cycle of value types alone the depth limit ends the walk.
        bool valueType = p.isObject() && p.classInfo && p.classInfo->valueType;
        valueType = valueType || (q.isObject() && q.classInfo && q.classInfo->valueType);
        if (!valueType) {
            // Shared nodes must be shared alike on both sides.
            auto [ia, newA] = ab_.try_emplace(x, y);
            auto [ib, newB] = ba_.try_emplace(y, x);
            // A node met before must meet the same partner. After 3 was matched with 5, the pair
            // (3, 5) passes without another descent, which ends cycles, while (3, 6) or (4, 5)
            // fails.
            if (!newA || !newB) return ia->second == y && ib->second == x;
        }
        if (p.kind != q.kind) return false;
        switch (p.kind) {
            case NodeKind::String:
                return p.text == q.text;
            case NodeKind::Object:
                if (!p.classInfo || !q.classInfo) return false;
                if (p.classInfo->name != q.classInfo->name ||
                    p.classInfo->library != q.classInfo->library ||
                    p.classInfo->memberNames != q.classInfo->memberNames ||
                    p.classInfo->typed != q.classInfo->typed ||
                    p.classInfo->memberTypes != q.classInfo->memberTypes) {
                    return false;
                }
                break;
            case NodeKind::Array:
                if (p.arrayKind != q.arrayKind || p.elementType != q.elementType ||
                    p.lengths != q.lengths || p.lowerBounds != q.lowerBounds ||
                    (p.arrayKind == ArrayKind::Binary && p.binaryArrayType != q.binaryArrayType)) {
                    return false;
                }
                break;
        }
        if (p.values.size() != q.values.size()) return false;
        for (std::size_t i = 0; i < p.values.size(); ++i) {
            if (!values(p.values[i], q.values[i], depth + 1)) return false;
        }
        return true;
    }

    const Graph& a_;
    const Graph& b_;
    std::unordered_map<NodeId, NodeId> ab_, ba_;
};

// Appends each piece to `out`. The dump is built by appending only: `"literal" + std::string`
// inserts at the front, which GCC 12 at -O3 misreads as an overlapping copy (-Wrestrict).
void append(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (std::string_view p : pieces) out.append(p);
}

void appendMemberType(std::string& out, const MemberType& t) {
    out.append(toString(t.binaryType));
    if (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray) {
        append(out, {" ", toString(t.primitive)});
    }
    if (!t.className.empty()) append(out, {" ", t.className});
    if (!t.library.empty()) append(out, {" [", t.library, "]"});
}

class Describer {
public:
    explicit Describer(const Graph& g) : g_(g) {}

    // The caller has already written the start of the line, so this appends the rest with its
    // newline and then any children, indented two further than indent.
    void value(Value v, int indent) {
        if (v.isNull()) {
            out.append("null\n");
            return;
        }
        if (v.isPrimitive()) {
            append(out, {toString(v.primitiveType()), " "});
            if (v.primitiveType() == PrimitiveType::Decimal) {
                out.append(v.node() < g_.size() ? std::string_view(g_.node(v.node()).text) : "?");
            } else if (v.primitiveType() == PrimitiveType::Double) {
                out.append(std::to_string(v.asDouble()));
            } else if (v.primitiveType() == PrimitiveType::Single) {
                out.append(std::to_string(v.asSingle()));
            } else {
                // Read as signed, so a negative Int32 kept sign-extended prints with its minus
                // sign.
                out.append(std::to_string(static_cast<std::int64_t>(v.bits())));
            }
            out.append("\n");
            return;
        }
        const std::string id = std::to_string(v.node());
        if (v.node() >= g_.size()) {
            append(out, {"<dangling ", id, ">\n"});
            return;
        }
        const Node& n = g_.node(v.node());
        // Strings come before the seen_ test, so their text is repeated at each use.
        if (n.isString()) {
            append(out, {"#", id, " \"", n.text, "\"\n"});
            return;
        }
        // Marked before its members are printed, so a cycle back to this node ends in "(see
        // above)".
        if (!seen_.emplace(v.node(), true).second) {
            append(out, {"#", id, " (see above)\n"});
            return;
        }
        const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
        if (n.isObject()) {
            append(out, {"#", id, " ", n.className()});
            if (n.classInfo && !n.classInfo->library.empty())
                append(out, {" [", n.classInfo->library, "]"});
            out.append("\n");
            for (std::size_t i = 0; i < n.values.size(); ++i) {
                out.append(pad);
                if (n.classInfo && i < n.classInfo->memberNames.size()) {
                    out.append(n.classInfo->memberNames[i]);
                    if (i < n.classInfo->memberTypes.size()) {
                        out.append(" (");
                        appendMemberType(out, n.classInfo->memberTypes[i]);
                        out.append(")");
                    }
                }
                out.append(" = ");
                value(n.values[i], indent + 2);
            }
            return;
        }
        append(out, {"#", id, " array of "});
        appendMemberType(out, n.elementType);
        append(out, {", ", std::to_string(n.values.size()), " elements\n"});
        for (std::size_t i = 0; i < n.values.size(); ++i) {
            append(out, {pad, "[", std::to_string(i), "] = "});
            value(n.values[i], indent + 2);
        }
    }

    std::string out;

private:
    const Graph& g_;
    std::unordered_map<NodeId, bool> seen_;
};

}  // namespace

bool equivalent(const Graph& a, Value va, const Graph& b, Value vb) {
    // A new Matcher each time, as the recorded matches hold for one comparison only.
    Matcher m(a, b);
    return m.values(va, vb, 0);
}

std::string describe(const Graph& g, Value v) {
    Describer d(g);
    d.value(v, 0);
    return d.out;
}

}  // namespace mf::nrbf

#include "nrbf/Graph.h"

#include <unordered_map>
#include <utility>

#include "nrbf/FormatError.h"

namespace mf::nrbf {

namespace {
const std::string kEmpty;
}

const std::string& Node::className() const {
    return kind == NodeKind::Object && classInfo ? classInfo->name : kEmpty;
}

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

void Graph::clear() {
    nodes_.clear();
    root = Value();
}

Value Graph::addNode(Node node) {
    nodes_.push_back(std::move(node));
    return Value::ref(static_cast<NodeId>(nodes_.size() - 1));
}

Value Graph::addString(std::string text) {
    Node n;
    n.kind = NodeKind::String;
    n.text = std::move(text);
    return addNode(std::move(n));
}

Value Graph::addDecimal(std::string text) {
    return Value::decimal(addString(std::move(text)).node());
}

Value Graph::addObject(ClassInfoPtr info, std::vector<Value> members) {
    Node n;
    n.kind = NodeKind::Object;
    n.classInfo = std::move(info);
    n.values = std::move(members);
    return addNode(std::move(n));
}

namespace {
Node arrayNode(ArrayKind kind, MemberType element, std::vector<Value> elements) {
    Node n;
    n.kind = NodeKind::Array;
    n.arrayKind = kind;
    n.elementType = std::move(element);
    n.lengths = {static_cast<std::int32_t>(elements.size())};
    n.values = std::move(elements);
    return n;
}
}  // namespace

Value Graph::addPrimitiveArray(PrimitiveType element, std::vector<Value> elements) {
    return addNode(arrayNode(ArrayKind::SinglePrimitive, MemberType::ofPrimitive(element),
                             std::move(elements)));
}

Value Graph::addStringArray(std::vector<Value> elements) {
    return addNode(arrayNode(ArrayKind::SingleString, MemberType::ofString(), std::move(elements)));
}

Value Graph::addObjectArray(std::vector<Value> elements) {
    return addNode(arrayNode(ArrayKind::SingleObject, MemberType::ofObject(), std::move(elements)));
}

Value Graph::addTypedArray(MemberType element, std::vector<Value> elements) {
    return addNode(arrayNode(ArrayKind::Binary, std::move(element), std::move(elements)));
}

Node& Graph::node(Value v) {
    return const_cast<Node&>(std::as_const(*this).node(v));
}

const Node& Graph::node(Value v) const {
    NodeId id = v.asRef();
    if (id >= nodes_.size()) {
        throw FormatError("reference to node " + std::to_string(id) + " of a graph of " +
                          std::to_string(nodes_.size()));
    }
    return nodes_[id];
}

const Node& Graph::object(Value v, std::string_view className) const {
    const Node& n = node(v);
    if (!n.isObject()) throw FormatError("expected an object, found a string or an array");
    if (!className.empty() && n.className() != className) {
        throw FormatError("expected an object of class '" + std::string(className) + "', found '" +
                          n.className() + "'");
    }
    return n;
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

bool equivalent(const Graph&, Value, const Graph&, Value) {
    return false;
}

std::string describe(const Graph&, Value) {
    return {};
}

}  // namespace mf::nrbf

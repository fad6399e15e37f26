/*
 * Builds, for each shape name, a graph in memory with fixed values, and reads and writes the files
 * that hold such graphs as bytes. makeShape picks a builder by name; the builder makes an empty
 * graph, adds nodes through DotNet or the graph itself, and sets the root last. An object is
 * shared by using its Value twice, while a second call of a helper makes a second object. The
 * tests and the peer depend on the exact values, the member order and the sharing, so a change in
 * a builder has to be matched by the peer and the golden files.
 */
#include "tests/nrbf/Shapes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "nrbf/DotNet.h"

namespace mf::nrbf::testing {

namespace {

using P = PrimitiveType;
using Members = std::vector<std::pair<std::string, TypeRef>>;

// Only an enum carries a primitive type, its underlying Int32; the other kinds get Null there. The
// name "Color" becomes "Peer.Color" in the library of the peer.
TypeRef peer(TypeRef::Kind kind, const std::string& name) {
    return TypeRef{kind, kind == TypeRef::Kind::Enum ? P::Int32 : P::Null, "Peer." + name,
                   kPeerLibrary};
}

struct PeerTypes {
    TypeRef inner = peer(TypeRef::Kind::Class, "Inner");
    TypeRef point = peer(TypeRef::Kind::Struct, "Point");
    TypeRef color = peer(TypeRef::Kind::Enum, "Color");
    TypeRef link = peer(TypeRef::Kind::Class, "Link");
    TypeRef i32 = TypeRef::of(P::Int32);
    TypeRef str = TypeRef::string();
};

// A null pointer gives a null value, while "" gives a real string object. Each call adds a new
// string, so equal text from two calls is two objects.
Value str(Graph& g, const char* s) {
    return s ? g.addString(s) : Value();
}

// Each call adds a new object. To put one object in two places, keep the Value it returns and use
// that twice.
Value inner(DotNet& d, const PeerTypes& t, int x, const char* name) {
    return d.object(t.inner, Members{{"x", t.i32}, {"name", t.str}},
                    {Value::int32(x), str(d.graph(), name)});
}

Value point(DotNet& d, const PeerTypes& t, int x, int y) {
    return d.object(t.point, Members{{"x", t.i32}, {"y", t.i32}},
                    {Value::int32(x), Value::int32(y)});
}

Graph prims() {
    Graph g;
    DotNet d(g);
    // The values below are matched to these members by position, so both lists must keep the same
    // order and length.
    Members m = {{"b", TypeRef::of(P::Boolean)},   {"u8", TypeRef::of(P::Byte)},
                 {"c", TypeRef::of(P::Char)},      {"m", TypeRef::of(P::Decimal)},
                 {"d", TypeRef::of(P::Double)},    {"i16", TypeRef::of(P::Int16)},
                 {"i32", TypeRef::of(P::Int32)},   {"i64", TypeRef::of(P::Int64)},
                 {"i8", TypeRef::of(P::SByte)},    {"f", TypeRef::of(P::Single)},
                 {"ts", TypeRef::of(P::TimeSpan)}, {"dt", TypeRef::of(P::DateTime)},
                 {"u16", TypeRef::of(P::UInt16)},  {"u32", TypeRef::of(P::UInt32)},
                 {"u64", TypeRef::of(P::UInt64)},  {"s", TypeRef::string()},
                 {"empty", TypeRef::string()},     {"none", TypeRef::string()}};
    // Several values only fit their own type: 200 is too large for a signed byte, 65000 for Int16
    // and 4000000000 for Int32. The DateTime has 1 in its top two bits, which marks UTC in .NET,
    // above the ticks. The string has 5 characters but 6 bytes in UTF-8, so a length counted in
    // characters would be wrong.
    g.root = d.object(
        peer(TypeRef::Kind::Class, "Prims"), m,
        {Value::boolean(true), Value::byte(200), Value::character(0xE9), g.addDecimal("12.5"),
         Value::float64(-1.25), Value::int16(-300), Value::int32(-70000),
         Value::int64(-5000000000LL), Value::sbyte(-5), Value::single(3.5f),
         Value::timeSpan(1234567), Value::dateTime(636000000000000000ULL | (1ULL << 62)),
         Value::uint16(65000), Value::uint32(4000000000U), Value::uint64(18000000000000000000ULL),
         g.addString("h\xC3\xA9llo"), g.addString(""), Value()});
    return g;
}

Graph outer() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    // Made once and used twice below, so shared1 and shared2 are one object, and s1 and s2 one
    // string. Separate calls would give equal values without the sharing.
    Value shared = inner(d, t, 3, "three");
    Value same = g.addString("same");
    // The Equivalence test reaches shared1 and shared2 as values 2 and 3, so the order of the
    // members matters there too. The second inner has a null name, and the last member is a null
    // of a class type.
    g.root = d.object(peer(TypeRef::Kind::Class, "Outer"),
                      Members{{"a", t.inner},
                              {"b", t.inner},
                              {"shared1", t.inner},
                              {"shared2", t.inner},
                              {"p", t.point},
                              {"color", t.color},
                              {"s1", t.str},
                              {"s2", t.str},
                              {"nothing", t.inner}},
                      {inner(d, t, 1, "one"), inner(d, t, 2, nullptr), shared, shared,
                       point(d, t, 7, -8), d.enumValue(t.color, -2), same, same, Value()});
    return g;
}

Graph cycle() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    Members m = {{"v", t.i32}, {"next", t.link}};
    // The first link starts with a null next, because the second does not exist yet.
    Value a = d.object(t.link, m, {Value::int32(1), Value()});
    Value b = d.object(t.link, m, {Value::int32(2), a});
    // Closes the loop from a to b and back to a. Index 1 is next, the second member in m.
    g.node(a).values[1] = b;
    g.root = a;
    return g;
}

Graph lists() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    std::vector<Value> ints;
    // Five items go one past the first capacity of 4, so the backing array has 8 slots, three of
    // them unused.
    for (int i = 1; i <= 5; ++i) ints.push_back(Value::int32(i * 10));
    // "empty" is a list without items and "missing" is no list at all; DotNetTest relies on the
    // difference. The list of points is also given a zero Point: a struct slot cannot be null, and
    // one item leaves three of the four slots free.
    Value l = d.object(
        peer(TypeRef::Kind::Class, "Lists"),
        Members{{"ints", DotNet::listType(t.i32)},
                {"strs", DotNet::listType(t.str)},
                {"inners", DotNet::listType(t.inner)},
                {"empty", DotNet::listType(t.i32)},
                {"empty2", DotNet::listType(t.i32)},
                {"colors", DotNet::listType(t.color)},
                {"points", DotNet::listType(t.point)},
                {"missing", DotNet::listType(t.i32)}},
        {d.list(t.i32, ints), d.list(t.str, {g.addString("a"), Value(), g.addString("c")}),
         d.list(t.inner, {inner(d, t, 4, "four"), inner(d, t, 5, "five")}), d.list(t.i32, {}),
         d.list(t.i32, {}),
         d.list(t.color,
                {d.enumValue(t.color, 5), d.enumValue(t.color, 0), d.enumValue(t.color, -2)}),
         d.list(t.point, {point(d, t, 1, 2)}, point(d, t, 0, 0)), Value()});
    g.root = l;
    return g;
}

Graph dicts() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    std::vector<std::pair<Value, Value>> ii;
    // Gives the pairs 0:0, 3:1, 6:2, 9:3 and 12:4, so a key and its value differ in all but the
    // first.
    for (int i = 0; i < 5; ++i) ii.emplace_back(Value::int32(i * 3), Value::int32(i));
    auto dict = [&](const TypeRef& k) { return DotNet::dictionaryType(k, t.i32); };
    // DotNetTest reads the entries of "ei" by position, so their order counts. "fresh" and
    // "cleared" both have no entries and differ in the two extra numbers passed for "cleared".
    g.root = d.object(peer(TypeRef::Kind::Class, "Dicts"),
                      Members{{"ii", dict(t.i32)},
                              {"si", dict(t.str)},
                              {"ei", dict(t.color)},
                              {"fresh", dict(t.i32)},
                              {"cleared", dict(t.i32)}},
                      {d.dictionary(t.i32, t.i32, ii),
                       d.dictionary(t.str, t.i32,
                                    {{g.addString("alpha"), Value::int32(1)},
                                     {g.addString("beta"), Value::int32(2)}}),
                       d.dictionary(t.color, t.i32,
                                    {{d.enumValue(t.color, -2), Value::int32(10)},
                                     {d.enumValue(t.color, 0), Value::int32(20)},
                                     {d.enumValue(t.color, 5), Value::int32(30)}}),
                       d.dictionary(t.i32, t.i32, {}), d.dictionary(t.i32, t.i32, {}, 2, 3)});
    return g;
}

Graph arrays() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    std::vector<Value> objs = {Value::int32(42), Value(), g.addString("x")};
    // Appends 303 nulls after "x". A run of more than 255 needs the null record with a four-byte
    // count, while the lone null before "x" takes the short record.
    objs.resize(objs.size() + 303);
    objs.push_back(inner(d, t, 6, "six"));
    objs.push_back(Value::float64(2.5));
    objs.push_back(d.enumValue(t.color, 5));
    Value a = g.addString("a");
    // The types are given as MemberType, since Members holds only TypeRef. In strs the first and
    // third elements are one string object. "doubles" is an empty array, while "none" is null.
    g.root = d.object(
        peer(TypeRef::Kind::Class, "Arrays"),
        std::vector<std::pair<std::string, MemberType>>{
            {"objs", MemberType::ofObjectArray()},
            {"strs", MemberType::ofStringArray()},
            {"inners", t.inner.asArrayMember()},
            {"ints", MemberType::ofPrimitiveArray(P::Int32)},
            {"bytes", MemberType::ofPrimitiveArray(P::Byte)},
            {"doubles", MemberType::ofPrimitiveArray(P::Double)},
            {"none", MemberType::ofPrimitiveArray(P::Int32)}},
        {g.addObjectArray(objs),
         g.addStringArray({a, Value(), a, g.addString("b"), Value(), Value()}),
         g.addTypedArray(t.inner.asArrayElement(),
                         {Value(), inner(d, t, 7, "seven"), Value(), Value()}),
         g.addPrimitiveArray(P::Int32, {Value::int32(1), Value::int32(-2), Value::int32(3)}),
         g.addPrimitiveArray(P::Byte, {Value::byte(0), Value::byte(255), Value::byte(7)}),
         g.addPrimitiveArray(P::Double, {}), Value()});
    return g;
}

Graph rootlist() {
    Graph g;
    DotNet d(g);
    PeerTypes t;
    // The list itself is the root, with no class of the peer around it.
    g.root = d.list(t.inner, {inner(d, t, 0, "n0"), inner(d, t, 1, "n1"), inner(d, t, 2, "n2")});
    return g;
}

}  // namespace

// Each name is also a test name, a file name and an argument to the peer, so it should stay a
// plain word. A new name needs a branch in makeShape and a golden file.
const std::vector<std::string>& shapeNames() {
    static const std::vector<std::string> names = {"prims", "outer",  "cycle",   "lists",
                                                   "dicts", "arrays", "rootlist"};
    return names;
}

// Builds a new graph on each call, so a test may change the one it gets.
Graph makeShape(const std::string& name) {
    if (name == "prims") return prims();
    if (name == "outer") return outer();
    if (name == "cycle") return cycle();
    if (name == "lists") return lists();
    if (name == "dicts") return dicts();
    if (name == "arrays") return arrays();
    if (name == "rootlist") return rootlist();
    throw std::invalid_argument("unknown shape " + name);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    // These iterators deliver the raw bytes without skipping white space. An empty file gives an
    // empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one check covers both.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string goldenPath(const std::string& shape) {
    return std::string(MF_TEST_DATA) + "/nrbf/" + shape + ".bin";
}

}  // namespace mf::nrbf::testing

// Writer choices that the golden streams do not pin down, and graphs it must refuse.
#include <gtest/gtest.h>

#include "nrbf/DotNet.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace mf::nrbf {
namespace {

// One byte of record type and four Int32 fields: 1 + 4 * 4 = 17.
constexpr std::size_t kHeader = 17;

TEST(WriterNulls, RunsOfNullsUseTheFormattersRecords) {
    struct Case {
        std::size_t run;
        std::vector<std::uint8_t> record;
    };
    // One null is the single byte 10. Runs of 2 to 255 use record 13 with a one-byte count, and
    // longer ones record 14 with four bytes, low byte first: 256 is 00 01 00 00, and 70000 is
    // 0x11170, so 70 11 01 00. The cases 255 and 256 stand on both sides of the switch.
    const Case cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0, 1, 0, 0}},
        {70000, {14, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        Graph g;
        // A default Value is null, so this is the run itself.
        std::vector<Value> elements(c.run);
        elements.push_back(Value::int32(1));  // a run ends at a value, too
        g.root = g.addObjectArray(elements);
        auto bytes = Writer().write(g);
        // ArraySingleObject: type, id, length; then the run; then MemberPrimitiveTyped.
        std::vector<std::uint8_t> run(
            bytes.begin() + kHeader + 9,
            bytes.begin() + kHeader + 9 + static_cast<std::ptrdiff_t>(c.record.size()));
        EXPECT_EQ(run, c.record) << "run of " << c.run;
        // The next byte must already be the record of the Int32, which shows that the whole run
        // went into one record.
        EXPECT_EQ(bytes[kHeader + 9 + c.record.size()], 8) << "run of " << c.run;
        // A long run in a tiny stream is past the reader's default budget; widen it here.
        Graph back = Reader(ReadLimits{.extraElements = 1 << 20}).read(bytes);
        EXPECT_TRUE(equivalent(g, back)) << "run of " << c.run;
    }
}

TEST(WriterRefuses, GraphsThatDoNotFitTheirDeclaredTypes) {
    // Each class made here is "C" of library "L" with the single member "a", which is why the
    // expected messages name them.
    auto info = [](MemberType t, bool valueType = false) {
        // Built whole rather than assigned member by member: GCC 12 at -O3 misreads assigning
        // a literal to the fresh object's string as an overlapping copy (-Wrestrict).
        return std::make_shared<const ClassInfo>(ClassInfo{.name = "C",
                                                           .library = "L",
                                                           .memberNames = {"a"},
                                                           .memberTypes = {std::move(t)},
                                                           .valueType = valueType});
    };
    struct Case {
        const char* name;
        Graph graph;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Graph g;
        g.root = g.addObject(info(MemberType::ofPrimitive(PrimitiveType::Int32)),
                             {Value::boolean(true)});
        cases.push_back({"wrongPrimitive", std::move(g),
                         "Boolean where Int32 is declared (member 'a' of class 'C')"});
    }
    {
        Graph g;
        // The graph has one node, so 99 points at nothing.
        g.root = g.addObject(info(MemberType::ofObject()), {Value::ref(99)});
        cases.push_back({"dangling", std::move(g), "reference to node 99"});
    }
    {
        Graph g;
        g.root = g.addObject(info(MemberType::ofObject()), {});
        cases.push_back({"missingValues", std::move(g), "has 0 values for 1 members"});
    }
    {
        Graph g;
        // A value type is written inside its holder, so one that contains itself would never end.
        // The object is added with a null first, because its own reference is not known until
        // then.
        auto self = info(MemberType::ofClass("C", "L"), true);
        Value v = g.addObject(self, {Value()});
        g.node(v).values[0] = v;
        // The root has a class of its own that is not a value type, so the cycle is met in a
        // member and not at the root.
        g.root = g.addObject(info(MemberType::ofClass("C", "L")), {v});
        cases.push_back({"valueTypeCycle", std::move(g), "value types nested in a cycle"});
    }
    {
        Graph g;
        // The header names the root by an object id, and a plain primitive has none.
        g.root = Value::int32(3);
        cases.push_back({"primitiveRoot", std::move(g), "the root is not an object"});
    }
    for (auto& c : cases) {
        try {
            Writer().write(c.graph);
            // Does not end the test, so the remaining graphs are still tried.
            ADD_FAILURE() << c.name << ": written without error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(WriterRoundTrip, UntypedClassesRareArraysAndEveryPrimitiveReadBackEqual) {
    Graph g;
    auto untyped = std::make_shared<ClassInfo>();
    untyped->name = "U";
    untyped->library = "L";
    untyped->memberNames = {"p", "q", "r", "s", "t"};
    // An untyped class lists names but no member types, so each value has to say in the stream
    // what it is.
    untyped->typed = false;
    Node rect;
    rect.kind = NodeKind::Array;
    rect.arrayKind = ArrayKind::Binary;
    rect.binaryArrayType = BinaryArrayType::RectangularOffset;
    rect.elementType = MemberType::ofPrimitive(PrimitiveType::Int16);
    // Two rows of three need exactly the 6 values added below, -3 to 2. With the lower bounds the
    // indices run from 1 to 2 and from -1 to 1.
    rect.lengths = {2, 3};
    rect.lowerBounds = {1, -1};
    for (int i = 0; i < 6; ++i)
        rect.values.push_back(Value::int16(static_cast<std::int16_t>(i - 3)));
    // In UTF-8 these characters take 1, 3 and 4 bytes, so the array has no fixed element size. The
    // last one is also beyond 16 bits.
    Value chars = g.addPrimitiveArray(
        PrimitiveType::Char,
        {Value::character('a'), Value::character(0x20AC), Value::character(0x1F600)});
    // The elements of an object array have no declared type, so each primitive is written together
    // with its own.
    Value all = g.addObjectArray(
        {Value::boolean(false), Value::byte(1), Value::sbyte(-1), Value::int16(-2),
         Value::uint16(2), Value::int32(-3), Value::uint32(3), Value::int64(-4), Value::uint64(4),
         Value::single(0.5f), Value::float64(-0.25), Value::timeSpan(-5), Value::dateTime(6),
         Value::character(0xE9), g.addDecimal("-1.5")});
    Value text = g.addString("t");
    g.root = g.addObject(untyped, {g.addNode(rect), chars, all, text, text});
    auto bytes = Writer().write(g);
    Graph back = Reader().read(bytes);
    EXPECT_TRUE(equivalent(g, back)) << describe(back, back.root);
    // Writing the graph that was read must lead to the same records and ids as the first time,
    // including the string used for both s and t.
    EXPECT_EQ(Writer().write(back), bytes);
}

TEST(WriterIds, SharedStringsAndObjectsKeepTheirIdentity) {
    Graph g;
    DotNet d(g);
    TypeRef box = TypeRef::classType("Box", "L");
    Value s = g.addString("shared");
    Value inner = d.object(box, {{"v", TypeRef::object()}}, {s});
    // The string s is reached twice, inside the box and as element 1. The last element has the
    // same text but is a separate object.
    g.root = g.addObjectArray({inner, s, inner, g.addString("shared")});
    Graph back = Reader().read(Writer().write(g));
    ASSERT_TRUE(equivalent(g, back));
    const Node& arr = back.array(back.root);
    // Equal references mean the same node, so these lines check identity and not just content.
    EXPECT_EQ(arr.values[0], arr.values[2]);
    EXPECT_EQ(back.object(arr.values[0]).at("v"), arr.values[1]);
    EXPECT_NE(arr.values[1], arr.values[3]);  // equal text, another string object
}

}  // namespace
}  // namespace mf::nrbf

// The platform shapes: growth rules as Mono's runtime has them, and the readers over the
// streams Mono wrote.
#include <gtest/gtest.h>

#include "nrbf/DotNet.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "tests/nrbf/Shapes.h"

namespace mf::nrbf {
namespace {

TEST(DotNetGrowth, HashSizeAndCapacityFollowTheRuntime) {
    // Counts at which Mono's Dictionary and List grow, and the sizes they grow to.
    const std::pair<int, int> hash[] = {{0, 0},
                                        {1, 3},
                                        {4, 7},
                                        {8, 17},
                                        {18, 37},
                                        {38, 89},
                                        {90, 197},
                                        {198, 431},
                                        {432, 919},
                                        {920, 1931},
                                        {4050, 8419},
                                        {156438, 324449},
                                        {1395264, 2893249},
                                        {2893250, 5999471}};
    // Each row holds the first count of its size, so one add fewer must give a smaller size: 4
    // adds give 7, and 3 adds must stay below 7. The guard keeps count 0 from asking about -1
    // adds.
    for (auto [count, size] : hash) {
        EXPECT_EQ(DotNet::dictionaryHashSizeAfterAdds(count), size) << count;
        if (count > 1) {
            EXPECT_LT(DotNet::dictionaryHashSizeAfterAdds(count - 1), size) << "grows at " << count;
        }
    }
    // Rows 1 and 4 are the two ends of the first capacity, 4. From there one item too many doubles
    // it: 5 gives 8, 9 gives 16, 33 gives 64.
    const std::pair<int, int> capacity[] = {{0, 0},  {1, 4},   {4, 4},   {5, 8},
                                            {9, 16}, {33, 64}, {65, 128}};
    for (auto [count, cap] : capacity)
        EXPECT_EQ(DotNet::listCapacityAfterAdds(count), cap) << count;
    // Past the table: the next prime by the runtime's rule (values from Mono's GetPrime).
    EXPECT_EQ(DotNet::hashPrime(7199370), 7199371);
    // 11998942 is twice 5999471, the last size in the table above, so this is the step a doubling
    // from there would ask for.
    EXPECT_EQ(DotNet::hashPrime(11998942), 11998949);
}

TEST(DotNetRead, ListsDictionariesAndEnumsOfAMonoStream) {
    Graph g = Reader().read(testing::readFile(testing::goldenPath("lists")));
    const Node& root = g.object(g.root, "Peer.Lists");
    ListView ints = DotNet::readList(g, root.at("ints"));
    ASSERT_EQ(ints.items.size(), 5u);
    EXPECT_EQ(ints.items[4].asInt32(), 50);
    // The shape adds 10, 20, 30, 40 and 50. The fifth item no longer fits in 4 slots, hence
    // capacity 8, and the version equals the five adds.
    EXPECT_EQ(ints.capacity, 8);
    EXPECT_EQ(ints.version, 5);
    EXPECT_TRUE(DotNet::readList(g, root.at("empty")).items.empty());
    ListView colors = DotNet::readList(g, root.at("colors"));
    ASSERT_EQ(colors.items.size(), 3u);
    EXPECT_EQ(DotNet::readEnum(g, colors.items[2]), -2);

    Graph dg = Reader().read(testing::readFile(testing::goldenPath("dicts")));
    const Node& dicts = dg.object(dg.root);
    DictionaryView ei = DotNet::readDictionary(dg, dicts.at("ei"));
    ASSERT_EQ(ei.entries.size(), 3u);
    EXPECT_EQ(DotNet::readEnum(dg, ei.entries[0].first), -2);
    EXPECT_EQ(ei.entries[2].second.asInt32(), 30);
    // The comparer is an object of the graph, and its class name depends on the key type. The
    // expected name is therefore built from the same enum name and library string as the shape.
    EXPECT_EQ(dg.object(ei.comparer).className(),
              DotNet::comparerName(TypeRef::enumType("Peer.Color", testing::kPeerLibrary)));
    // A dictionary without any add has no hash table yet, which is the row {0, 0} of the growth
    // test.
    DictionaryView fresh = DotNet::readDictionary(dg, dicts.at("fresh"));
    EXPECT_TRUE(fresh.entries.empty());
    EXPECT_EQ(fresh.hashSize, 0);
}

TEST(DotNetRead, WrongShapesAreNamed) {
    Graph g = Reader().read(testing::readFile(testing::goldenPath("lists")));
    const Node& root = g.object(g.root);
    EXPECT_THROW(DotNet::readDictionary(g, root.at("ints")), FormatError);
    // The member "missing" exists but is null, and null is refused rather than read as an empty
    // list. The next line asks for a member that does not exist at all.
    EXPECT_THROW(DotNet::readList(g, root.at("missing")), FormatError);
    EXPECT_THROW(root.at("nosuch"), FormatError);

    Graph bad;
    // The builder adds its nodes to the graph it was given, so the list can be damaged through bad
    // afterwards. No root is needed, because readList starts from the value itself.
    DotNet d(bad);
    Value list = d.list(TypeRef::of(PrimitiveType::Int32), {Value::int32(1)});
    bad.node(list).values[1] = Value::int32(9);  // _size past the 4 slots
    try {
        DotNet::readList(bad, list);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "list _size 9 outside its _items of 4");
    }
}

}  // namespace
}  // namespace mf::nrbf

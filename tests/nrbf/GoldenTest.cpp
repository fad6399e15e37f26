// Streams Mono's BinaryFormatter wrote (tests/data/nrbf) against the graphs we build for the
// same values: we read them into those graphs, and our writer gives the same bytes.
#include <gtest/gtest.h>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "tests/nrbf/Shapes.h"

namespace mf::nrbf {
namespace {

using testing::goldenPath;
using testing::makeShape;
using testing::readFile;

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, ReadsMonoStreamIntoTheExpectedGraph) {
    auto bytes = readFile(goldenPath(GetParam()));
    Graph got = Reader().read(bytes);
    Graph want = makeShape(GetParam());
    EXPECT_TRUE(equivalent(want, got)) << "want:\n"
                                       << describe(want, want.root) << "got:\n"
                                       << describe(got, got.root);
}

TEST_P(Golden, WritesTheSameBytesAsMono) {
    auto mono = readFile(goldenPath(GetParam()));
    auto ours = Writer().write(makeShape(GetParam()));
    ASSERT_EQ(ours.size(), mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        ASSERT_EQ(ours[i], mono[i]) << "first difference at offset " << i;
    }
}

TEST_P(Golden, RewritesWhatItReadByteForByte) {
    auto mono = readFile(goldenPath(GetParam()));
    EXPECT_EQ(Writer().write(Reader().read(mono)), mono);
}

TEST(Equivalence, SeesValuesShapesAndSharing) {
    Graph a = makeShape("outer");
    EXPECT_TRUE(equivalent(a, makeShape("outer")));
    EXPECT_FALSE(equivalent(a, makeShape("cycle")));

    Graph changed = makeShape("outer");
    Node& inner = changed.node(changed.object(changed.root).at("a"));
    inner.values[0] = Value::int32(2);
    EXPECT_FALSE(equivalent(a, changed));

    // shared2 becomes a copy of shared1: equal values, but no longer one object.
    Graph unshared = makeShape("outer");
    Node& root = unshared.node(unshared.root);
    Node copy = unshared.node(root.values[2]);
    root.values[3] = unshared.addNode(copy);
    EXPECT_FALSE(equivalent(a, unshared));
}

INSTANTIATE_TEST_SUITE_P(Shapes, Golden, ::testing::ValuesIn(testing::shapeNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mf::nrbf

/*
 * Checks the random draws and the searches over collections. Every draw comes from one seeded
 * generator, which Utils shares, so seeding first makes a test repeatable. An empty collection
 * gives a null pointer or an empty result, never a failure.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/CollectionUtil.h"
#include "core/Utils.h"

namespace mf {
namespace {

struct ItemRate {
    int id;
    float rate;
};

TEST(CollectionUtil, SameSeedSameDraws) {
    // Mixes draws from both helpers, so the lists match only if one seed governs both.
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(CollectionUtil::RandomInt(0, 1000));
        for (int i = 0; i < 5; ++i) v.push_back(Utils::RandomInt(0, 1000));
        return v;
    };
    CollectionUtil::Seed(42);
    auto first = draw();
    CollectionUtil::Seed(42);
    EXPECT_EQ(draw(), first);
    CollectionUtil::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(CollectionUtil, RandomIntStaysInItsHalfOpenRangeAndReachesEveryValue) {
    CollectionUtil::Seed(7);
    std::map<int, int> seen;
    // The upper bound is left out: -2 to 3 gives -2, -1, 0, 1 and 2, five values.
    for (int i = 0; i < 2000; ++i) ++seen[CollectionUtil::RandomInt(-2, 3)];
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 2);
    // An empty range returns its lower bound.
    EXPECT_EQ(CollectionUtil::RandomInt(5, 5), 5);
}

TEST(CollectionUtil, GetRandom) {
    std::vector<int> empty;
    EXPECT_EQ(CollectionUtil::GetRandom(empty), nullptr);
    EXPECT_TRUE(CollectionUtil::GetRandom(empty, 2).empty());
    std::vector<int> v{10, 20, 30, 40, 50};
    EXPECT_TRUE(CollectionUtil::GetRandom(v, 0).empty());
    // Asking for as many as there are, or more, returns the whole collection in order.
    EXPECT_EQ(CollectionUtil::GetRandom(v, 5), v);
    EXPECT_EQ(CollectionUtil::GetRandom(v, 9), v);
    for (int i = 0; i < 50; ++i) {
        auto three = CollectionUtil::GetRandom(v, 3);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_TRUE(std::is_sorted(three.begin(), three.end()));  // collection order, distinct
        EXPECT_TRUE(std::adjacent_find(three.begin(), three.end()) == three.end());
    }
}

TEST(CollectionUtil, GetRandomRate) {
    CollectionUtil::Seed(3);
    std::vector<ItemRate> onlyLast{{1, 0}, {2, 0}, {3, 5}};
    // Weights of 0 are never drawn, even when they come first.
    for (int i = 0; i < 500; ++i) EXPECT_EQ(CollectionUtil::GetRandomRate(onlyLast)->id, 3);

    std::vector<ItemRate> weighted{{1, 1}, {2, 3}};
    int second = 0;
    for (int i = 0; i < 4000; ++i) second += CollectionUtil::GetRandomRate(weighted)->id == 2;
    // Weight 3 out of a total of 4 gives 0.75; the margin is about six standard deviations for
    // 4000 draws.
    EXPECT_NEAR(second / 4000.0, 0.75, 0.04);

    std::vector<ItemRate> none;
    EXPECT_EQ(CollectionUtil::GetRandomRate(none), nullptr);
}

TEST(CollectionUtil, GetMaxAndMinKeepTheEarliestOfTies) {
    std::vector<ItemRate> v{{1, 2}, {2, 5}, {3, 5}, {4, 1}, {5, 1}};
    // Ids 2 and 3 tie at 5, ids 4 and 5 at 1; the first of each pair wins.
    EXPECT_EQ(CollectionUtil::GetMax(v, [](const ItemRate& e) { return e.rate; })->id, 2);
    EXPECT_EQ(CollectionUtil::GetMin(v, [](const ItemRate& e) { return e.rate; })->id, 4);
}

}  // namespace
}  // namespace mf

// The coin flight: icons leave 0.2 s apart and fly 1 s in real time, allComplete follows the
// last arrival and onClose 0.5 s later, and the interface stays locked until then.

#include "tests/ui/UiFixture.h"

namespace mf::test {

using FxClaimItemTest = UiFixture;

TEST_F(FxClaimItemTest, ThreeCoinsArriveInTurnThenAllCompleteThenClose) {
    std::vector<double> arrivals;
    double all = -1, closed = -1;
    Time::SetTimeScale(0);  // a pausing popup is open: the flight runs in real time
    double t0 = Time::unscaledTime();
    fx->ItemMove(
        ItemID::Gold, 3, {270, 500}, {40, 40}, 0,
        [&] { arrivals.push_back(Time::unscaledTime() - t0); },
        [&] { all = Time::unscaledTime() - t0; }, [&] { closed = Time::unscaledTime() - t0; });
    Frames();
    EXPECT_TRUE(fx->lockUI->gameObject().activeSelf());
    EXPECT_EQ(fx->flyingCount(), 1);
    Seconds(0.25);
    EXPECT_EQ(fx->flyingCount(), 2);
    Seconds(2.0);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_NEAR(arrivals[0], 1.0, 0.05);
    EXPECT_NEAR(arrivals[1], 1.2, 0.05);
    EXPECT_NEAR(arrivals[2], 1.4, 0.05);
    EXPECT_NEAR(all, arrivals[2], 0.02);
    EXPECT_NEAR(closed, all + 0.5, 0.05);
    EXPECT_FALSE(fx->lockUI->gameObject().activeSelf());
    EXPECT_EQ(fx->flyingCount(), 0);
}

TEST_F(FxClaimItemTest, OverlappingFlightsKeepTheLockUntilTheLastEnds) {
    int closes = 0;
    fx->ItemMove(ItemID::Gold, 1, {0, 0}, {1, 1}, 0, {}, {}, [&] { ++closes; });
    fx->ItemMove(ItemID::Gold, 1, {0, 0}, {1, 1}, 0.5f, {}, {}, [&] { ++closes; });
    Seconds(1.7);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(fx->lockUI->gameObject().activeSelf());
    Seconds(0.5);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(fx->lockUI->gameObject().activeSelf());
}

}  // namespace mf::test

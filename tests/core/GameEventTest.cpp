/*
 * Exercises the static events of GameEvent: how listeners are keyed, removed, cleared and raised.
 * Tests register listeners that change local counters, call Invoke and then read those counters.
 * The events are shared by the whole test program, so the fixture clears them after each test;
 * without that, a listener capturing a dead local could run in a later test.
 */
#include <gtest/gtest.h>

#include "core/GameEvent.h"

namespace mf {
namespace {

struct Hud {
    int gold = 0;
    int calls = 0;
    void OnItemChanged(ItemID id, int value) {
        ++calls;
        if (id == ItemID::Gold) gold = value;
    }
};

class GameEventTest : public ::testing::Test {
protected:
    void TearDown() override { GameEvent::ClearDelegates(); }
};

TEST_F(GameEventTest, SubscribeRegistersOnceHoweverOftenItIsSetUp) {
    Hud hud;
    for (int i = 0; i < 3; ++i) {
        // The first round removes a listener that was not added yet. Remove followed by add leaves
        // one registration per round, and the Subscribe after the loop finds the same method and
        // object already there, so one Invoke gives calls 1 and not 2 or 4.
        GameEvent::OnItemChanged.RemoveListener<&Hud::OnItemChanged>(&hud);
        GameEvent::OnItemChanged.AddListener<&Hud::OnItemChanged>(&hud);
    }
    GameEvent::OnItemChanged.Subscribe<&Hud::OnItemChanged>(&hud);
    GameEvent::OnItemChanged.Invoke(ItemID::Gold, 500);
    EXPECT_EQ(hud.calls, 1);
    EXPECT_EQ(hud.gold, 500);

    Hud other;  // same method, other object: a different listener
    GameEvent::OnItemChanged.Subscribe<&Hud::OnItemChanged>(&other);
    GameEvent::OnItemChanged.Invoke(ItemID::Gold, 7);
    EXPECT_EQ(hud.calls, 2);
    EXPECT_EQ(other.calls, 1);
}

TEST_F(GameEventTest, RemovingTwiceOrNeverAddedChangesNothing) {
    int a = 0, b = 0;
    // The address of a local is the key that RemoveListener looks for. Adding 1 for a win and 10
    // otherwise lets a == 1 prove both one call and the right argument.
    GameEvent::OnEndGame.AddListener(&a, [&](bool win) { a += win ? 1 : 10; });
    GameEvent::OnEndGame.AddListener(&b, [&](bool) { ++b; });
    GameEvent::OnEndGame.RemoveListener(&b);
    GameEvent::OnEndGame.RemoveListener(&b);
    int never = 0;
    GameEvent::OnEndGame.RemoveListener(&never);
    GameEvent::OnEndGame.Invoke(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(GameEvent::OnEndGame.ListenerCount(), 1u);
    GameEvent::OnStartGame.Invoke();  // no listeners: nothing happens
}

TEST_F(GameEventTest, ClearDelegatesDropsEveryListenerAndLaterRegistrationsWork) {
    int n = 0;
    GameEvent::ForEachEvent([&](std::string_view, EventBase&) { ++n; });
    // Pins how many events ForEachEvent visits. An event added to or dropped from that walk needs
    // this number changed too.
    EXPECT_EQ(n, 36);

    int calls = 0;
    GameEvent::OnStartGame.AddListener(&calls, [&] { ++calls; });
    GameEvent::OnChangeMap.AddListener(&calls, [&](ItemID) { ++calls; });
    GameEvent::OnShowTutUI.AddListener(&calls, [&](TutUI, bool) { ++calls; });
    GameEvent::ClearDelegates();
    GameEvent::ForEachEvent(
        [](std::string_view name, EventBase& e) { EXPECT_EQ(e.ListenerCount(), 0u) << name; });
    GameEvent::OnStartGame.Invoke();
    GameEvent::OnChangeMap.Invoke(ItemID::Map_1);
    GameEvent::OnShowTutUI.Invoke(TutUI::BtnStart, true);
    EXPECT_EQ(calls, 0);

    GameEvent::OnStartGame.Subscribe(&calls, [&] { ++calls; });
    GameEvent::OnStartGame.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(GameEventTest, ListenersChangingTheEventDuringARaise) {
    // A listener that removes itself and another, and adds a third: the removed one is skipped
    // at once, the added one runs from the next raise only.
    std::vector<char> log;
    int keyA = 0, keyB = 0, keyC = 0;
    auto& e = GameEvent::OnPopupChanged;
    e.AddListener(&keyA, [&](int) {
        log.push_back('a');
        e.RemoveListener(&keyA);
        e.RemoveListener(&keyB);
        e.AddListener(&keyC, [&](int) { log.push_back('c'); });
    });
    e.AddListener(&keyB, [&](int) { log.push_back('b'); });
    e.Invoke(1);
    EXPECT_EQ(log, std::vector<char>{'a'});
    e.Invoke(0);
    EXPECT_EQ(log, (std::vector<char>{'a', 'c'}));

    // Clearing every delegate from inside a raise stops the rest of that raise.
    int after = 0;
    // keyC is still registered from the first raise, so this one runs keyC, then the clearing
    // listener, and stops before keyB.
    e.AddListener(&keyA, [&](int) { GameEvent::ClearDelegates(); });
    e.AddListener(&keyB, [&](int) { ++after; });
    e.Invoke(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace mf

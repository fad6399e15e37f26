// The popup manager and popup base: the front popup is not opened twice, a popup that closed
// opens again, the battle stays paused while any pausing popup is open, a close runs once, and
// the back action spares a game-result popup.

#include "tests/ui/UiFixture.h"

namespace mf::test {

using PopupManagerTest = UiFixture;

TEST_F(PopupManagerTest, OpeningTheFrontPopupAgainDoesNothingButAClosedOneOpensAgain) {
    int filled = 0;
    auto fill = [&](Popup*) { ++filled; };
    manager->OpenPopup(PopupID::PopupNotice, fill);
    Frames();
    manager->OpenPopup(PopupID::PopupNotice, fill);  // already at the front
    Frames();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(manager->GetOpeningPopups().size(), 1u);

    // "RETRY" a second time: once the first notice has closed, the same popup opens again.
    manager->OnClosePopup(PopupID::PopupNotice);
    Seconds(0.5);
    ASSERT_FALSE(Shown(PopupID::PopupNotice));
    manager->OpenPopup(PopupID::PopupNotice, fill);
    Frames();
    EXPECT_EQ(filled, 2);
    EXPECT_TRUE(Shown(PopupID::PopupNotice));
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupNotice);
}

TEST_F(PopupManagerTest, NoticeWithoutButtonsShowsItsTextsAndOnlyTheCloseButton) {
    PopupNotice::Show("RETRY", "Video Ads not available");
    Frames();
    auto* n = Get<PopupNotice>(PopupID::PopupNotice);
    ASSERT_TRUE(n && n->IsShown());
    EXPECT_EQ(n->txtTitle->text, "RETRY");
    EXPECT_EQ(n->txtContent->text, "Video Ads not available");
    for (UiButton* b : n->buttons) EXPECT_FALSE(b->gameObject().activeSelf());
    ASSERT_TRUE(n->btnClose && n->btnClose->gameObject().activeInHierarchy());
    n->btnClose->Click();
    Seconds(0.5);
    EXPECT_FALSE(Shown(PopupID::PopupNotice));
}

TEST_F(PopupManagerTest, NoticeButtonsRunTheirActionThenClose) {
    int retried = 0;
    manager->Open<PopupNotice>(PopupID::PopupNotice, [&](PopupNotice* p) {
        p->SetData("Notice", "Try again?", {{[&] { ++retried; }, "Retry"}, {{}, "Later"}});
    });
    Frames();
    auto* n = Get<PopupNotice>(PopupID::PopupNotice);
    ASSERT_TRUE(n->buttons[0]->gameObject().activeSelf());
    ASSERT_TRUE(n->buttons[1]->gameObject().activeSelf());
    EXPECT_FALSE(n->buttons[2]->gameObject().activeSelf());
    EXPECT_EQ(UiFactory::LabelOf(*n->buttons[0])->text, "Retry");
    EXPECT_EQ(UiFactory::LabelOf(*n->buttons[1])->text, "Later");
    n->buttons[0]->Click();
    Seconds(0.5);
    EXPECT_EQ(retried, 1);
    EXPECT_FALSE(Shown(PopupID::PopupNotice));
    // Filled again without buttons: the old action is gone from every button.
    PopupNotice::Show("RETRY", "Video Ads not available");
    Frames();
    for (UiButton* b : n->buttons) EXPECT_EQ(b->listenerCount(), 1u);  // only the close
}

TEST_F(PopupManagerTest, TimeScaleIsZeroWhileAnyOpenPopupPauses) {
    manager->OpenPopup(kPausing);
    Frames();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // A popup that does not pause, opened over one that does, leaves the battle paused.
    manager->OpenPopup(kPlain);
    Frames();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    manager->OnClosePopup(kPlain);
    Seconds(0.5);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The last pausing popup closes: the battle runs again.
    manager->OnClosePopup(kPausing);
    Seconds(0.5);
    EXPECT_FALSE(manager->hasPopup());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PopupManagerTest, PausedPopupsAnimateAndCloseInRealTime) {
    manager->OpenPopup(kPausing);
    Frames();
    Popup* p = Get(kPausing);
    ASSERT_TRUE(p && p->animator);
    float closeLength = p->animator->ClipLength("Close");
    ASSERT_GT(closeLength, 0.0f);
    p->Close();
    EXPECT_TRUE(p->isClosing);
    Seconds(closeLength + 0.05);
    EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, ClosingTwiceRunsTheCloseSequenceOnce) {
    manager->OpenPopup(kPlain);
    Frames();
    Popup* p = Get(kPlain);
    int closes = 0, dones = 0;
    p->onClose.AddListener(this, [&] { ++closes; });
    p->onCloseDone.AddListener(this, [&] { ++dones; });
    int managerDones = 0;
    manager->OnCloseDoneEvent.AddListener(this, [&](PopupID) { ++managerDones; });
    p->Close();
    p->Close();
    Seconds(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(managerDones, 1);
}

TEST_F(PopupManagerTest, BackActionClosesTheFrontPopupButNotAGameResult) {
    manager->OpenPopup(kPlain);
    Frames();
    manager->OpenPopup(kPausing);
    Frames();
    Get(kPausing)->isPopupGameWin = true;
    manager->CloseCurrentPopup();
    Seconds(0.5);
    EXPECT_TRUE(Shown(kPausing));
    EXPECT_TRUE(Shown(kPlain));
    Get(kPausing)->isPopupGameWin = false;
    manager->CloseCurrentPopup();
    Seconds(0.5);
    EXPECT_FALSE(Shown(kPausing));
    EXPECT_TRUE(Shown(kPlain));
}

TEST_F(PopupManagerTest, DelayShowsTheLoadingPopupFirst) {
    PopupManager::RegisterType<TestPopup>(PopupID::PopupLoading);
    manager->OpenPopup(kPlain, {}, 0.5f);
    Frames();
    EXPECT_TRUE(Shown(PopupID::PopupLoading));
    EXPECT_FALSE(Shown(kPlain));
    Seconds(0.6);
    EXPECT_TRUE(Shown(kPlain));
    Seconds(0.5);
    EXPECT_FALSE(Shown(PopupID::PopupLoading));
    PopupManager::UnregisterTemplate(PopupID::PopupLoading);
}

TEST_F(PopupManagerTest, DisableAllPopupHidesEveryPopupWithoutClosing) {
    manager->OpenPopup(kPlain);
    manager->OpenPopup(kPausing);
    Frames();
    int closes = 0;
    Get(kPlain)->onClose.AddListener(this, [&] { ++closes; });
    manager->DisableAllPopup();
    EXPECT_FALSE(manager->hasPopup());
    EXPECT_EQ(closes, 0);
}

// A panel wider than a narrow canvas is shown scaled to fit it; one that fits keeps its size.
class WidePopup : public Popup {
public:
    void Build() override { AddPanel(500, 300, "Wide"); }
};

TEST_F(PopupManagerTest, APanelWiderThanTheCanvasIsScaledToFit) {
    constexpr PopupID kWide = PopupID(3);
    PopupManager::RegisterType<WidePopup>(kWide);
    struct Case {
        float canvasWidth, panelWidth;
    } cases[] = {{443, 443 - 16}, {540, 500}, {720, 500}};
    for (const Case& c : cases) {
        UiCanvas::SetCanvasSize(c.canvasWidth, 960);
        manager->OpenPopup(kWide);
        Seconds(0.5);
        Popup* p = Get(kWide);
        ASSERT_TRUE(p && p->rootObj);
        UiCanvas::LayoutScene(scene);
        EXPECT_NEAR(p->rootObj->CanvasRect().w, c.panelWidth, 0.5f) << c.canvasWidth;
        manager->OnClosePopup(kWide);
        Seconds(0.5);
    }
    PopupManager::UnregisterTemplate(kWide);
}

}  // namespace mf::test

// The widgets as a finger meets them: a button clicks on a press and release over it, not when
// the finger slides off, not under a panel that takes the pointer and not inside a switched-off
// group; pooled scroll lists keep few cells; rich text splits into coloured runs.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"

namespace mf::test {
namespace {

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        UiInput::Reset();
        UiCanvas::SetCanvasSize(540, 960);
        root = scene.CreateGameObject("canvas");
        root->AddComponent<UiCanvas>();
        GameObject* go = scene.CreateGameObject("btnPlay", &root->transform());
        button = go->AddComponent<UiButton>();
        button->Place({0.5f, 0.5f}, {0, 0}, {200, 100});  // 170..370 x 430..530
        button->raycastTarget = true;
        button->AddListener([this] { ++clicks; });
        UiCanvas::LayoutScene(scene);
    }
    ~WidgetTest() override { UiInput::Reset(); }

    void Tap(Vec2 down, Vec2 up) {
        UiInput::Process(scene, true, true, false, down);
        UiInput::Process(scene, false, true, false, up);
        UiInput::Process(scene, false, false, true, up);
    }

    Scene scene{"widgets"};
    GameObject* root = nullptr;
    UiButton* button = nullptr;
    int clicks = 0;
};

TEST_F(WidgetTest, ClicksOnlyWhenPressedAndReleasedOverAnInteractableButton) {
    Tap({270, 480}, {280, 490});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(UiInput::PointerCaptured());  // the board does not see a press on the HUD
    Tap({270, 480}, {270, 700});              // slid off before lifting
    EXPECT_EQ(clicks, 1);
    Tap({270, 700}, {270, 480});  // pressed elsewhere, lifted over it
    EXPECT_EQ(clicks, 1);

    auto* group = root->AddComponent<UiGroup>();
    group->interactable = false;  // the HUD's buttons during a battle
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;

    // A panel over the button takes the pointer (a popup's backdrop).
    GameObject* cover = scene.CreateGameObject("backdrop", &root->transform());
    auto* img = cover->AddComponent<UiImage>();
    img->stretch = true;
    img->raycastTarget = true;
    UiCanvas::LayoutScene(scene);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiCanvas::HitTest(scene, {270, 480}), img);
    cover->SetActive(false);
    UiCanvas::LayoutScene(scene);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(UiCanvas::FindButton(scene, "btnPlay"), button);
}

TEST_F(WidgetTest, ScrollListBindsFewPooledCellsForManyRows) {
    GameObject* go = scene.CreateGameObject("list", &root->transform());
    auto* list = go->AddComponent<UiScrollList>();
    list->Place({0.5f, 0.5f}, {0, 0}, {400, 450});
    list->cellHeight = 100;
    list->spacing = 10;
    int made = 0;
    std::vector<int> bound;
    list->makeCell = [&](GameObject& parent) {
        ++made;
        GameObject* cell = scene.CreateGameObject("cell", &parent.transform());
        cell->AddComponent<UiImage>();
        return cell;
    };
    list->bindCell = [&](GameObject&, int row) { bound.push_back(row); };
    list->SetCount(100);
    UiCanvas::LayoutScene(scene);
    list->Refresh();
    EXPECT_LE(list->pooledCells(), 7u);
    EXPECT_EQ(made, int(list->pooledCells()));
    list->ScrollTo(list->MaxScroll());
    list->Refresh();
    EXPECT_EQ(made, int(list->pooledCells()));  // scrolling reuses the cells
    EXPECT_EQ(bound.back() >= 95, true);
    EXPECT_FLOAT_EQ(list->MaxScroll(), 100 * 110.0f - 10 - 450);
}

TEST(RichTextTest, ColourTagsSplitRunsAndUnknownTagsStay) {
    Color white(1, 1, 1, 1);
    auto runs =
        UiText::ParseRichText("Win <color=#FFD633>+500</color> coins <b>now</b> <x>", white);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Win ");
    EXPECT_EQ(runs[1].text, "+500");
    EXPECT_NEAR(runs[1].color.r, 1.0f, 1e-3);
    EXPECT_NEAR(runs[1].color.g, 0xD6 / 255.0f, 1e-3);
    EXPECT_EQ(runs[2].text, " coins now <x>");
    EXPECT_EQ(UiText::PlainText("<color=red>Lose</color> 3"), "Lose 3");
}

}  // namespace
}  // namespace mf::test

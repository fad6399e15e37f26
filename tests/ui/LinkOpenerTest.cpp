#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "services/IUrlOpener.h"
#include "services/LinkRules.h"
#include "ui/LinkOpener.h"
#include "ui/UiFactory.h"

namespace mf::test {
namespace {

// A tap on a link's words opens it through the platform's opener when the rules allow it; a
// tap beside the links, or on a link the rules refuse, opens nothing.
TEST(LinkOpenerTest, ATapOpensTheAllowedLinkUnderItAndNothingElse) {
    UiCanvas::SetCanvasSize(540, 960);
    Scene scene("links");
    GameObject* canvas = UiFactory::Canvas(scene, "canvas", 0);
    UiText* text = UiFactory::Text(*canvas, "txt", "", {0, 0}, {0, 0}, {540, 120}, 20);
    text->text =
        "Read the <link=\"https://good.com/privacy\">privacy page</link>\n"
        "<link=\"https://evil.com/\">elsewhere</link>";
    RecordingUrlOpener opener;
    LinkRules rules({"good.com"});
    GameObject* go = scene.CreateGameObject("link", &text->transform());
    auto* link = go->AddComponent<LinkOpener>(opener, rules, *text);
    link->stretch = true;
    UiCanvas::LayoutScene(scene);

    const auto links = UiText::Links(text->text);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].begin, 9u);  // "Read the " shown before it
    EXPECT_EQ(links[0].end, 21u);
    EXPECT_EQ(UiText::PlainText(UiText::Lines(text->text)[0]), "Read the privacy page");

    // Line 0 is centred 12 units above the middle of the 120-unit text, 20-unit font.
    const float charW = 20 * 0.56f, line0 = 60 - 12, line1 = 60 + 12;
    const float left0 = (540 - 21 * charW) / 2;
    link->OnPointerClick({left0 + 14 * charW, line0});  // on "privacy"
    link->OnPointerClick({left0 + 2 * charW, line0});   // on "Read"
    link->OnPointerClick({270, line1});                 // on the refused link
    link->OnPointerClick({270, 110});                   // below every line
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://good.com/privacy"});
    EXPECT_FALSE(link->Open("http://good.com/privacy"));
    EXPECT_EQ(opener.opened.size(), 1u);
}

}  // namespace
}  // namespace mf::test

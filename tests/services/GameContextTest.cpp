#include <gtest/gtest.h>

#include <string>

#include "services/NullServices.h"

namespace mf {
namespace {

TEST(GameContext, EveryLinkLeftUnsetIsNamedAndStopsTheStart) {
    NullServices services;
    EXPECT_TRUE(services.Context().Missing().empty());
    EXPECT_NO_THROW(services.Context().Verify("test"));

    const struct {
        const char* name;
        void (*clear)(GameContext&);
    } links[] = {
        {"audio", [](GameContext& c) { c.audio = nullptr; }},
        {"screens", [](GameContext& c) { c.screens = nullptr; }},
        {"player", [](GameContext& c) { c.player = nullptr; }},
        {"ads", [](GameContext& c) { c.ads = nullptr; }},
        {"analytics", [](GameContext& c) { c.analytics = nullptr; }},
        {"clock", [](GameContext& c) { c.clock = nullptr; }},
        {"random", [](GameContext& c) { c.random = nullptr; }},
        {"vibration", [](GameContext& c) { c.vibration = nullptr; }},
        {"remote", [](GameContext& c) { c.remote = nullptr; }},
        {"connection", [](GameContext& c) { c.connection = nullptr; }},
    };
    for (const auto& link : links) {
        GameContext ctx = services.Context();
        link.clear(ctx);
        ASSERT_EQ(ctx.Missing().size(), 1u) << link.name;
        EXPECT_EQ(ctx.Missing().front(), link.name);
        try {
            ctx.Verify("GameManager");
            ADD_FAILURE() << link.name << " missing was accepted";
        } catch (const MissingLink& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("GameManager"), std::string::npos) << what;
            EXPECT_NE(what.find(link.name), std::string::npos) << what;
        }
    }
    // An empty context names all of them at once.
    EXPECT_EQ(GameContext{}.Missing().size(), std::size(links));
}

}  // namespace
}  // namespace mf

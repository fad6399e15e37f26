// The battle effects described in data: the shipped merge effects, the checks that name the
// file, the place and the reason, and the pop a merge gives the unit it lands on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/EffectArt.h"

namespace mf::test {
namespace {

nlohmann::json Shipped() {
    std::ifstream in(std::filesystem::path(MF_SOURCE_ASSETS) / "Art" / "Effects.json");
    return nlohmann::json::parse(in);
}

std::string ErrorOf(const nlohmann::json& j) {
    auto dir = std::filesystem::path(MF_BINARY_DIR) / "ui_tests" / "effect_art";
    std::filesystem::create_directories(dir / "Art");
    std::ofstream(dir / "Art" / "Effects.json") << j.dump();
    std::string error;
    EXPECT_FALSE(EffectArt::Validate(dir.string(), &error));
    return error;
}

TEST(EffectArtTest, ShippedMergeEffectsBurstAndPop) {
    std::string error;
    EXPECT_TRUE(EffectArt::Validate(MF_SOURCE_ASSETS, &error)) << error;
    for (ItemID id : EffectArt::kRequired) {
        const EffectArt::Effect* fx = EffectArt::Instance().Find(id);
        ASSERT_NE(fx, nullptr) << ItemIDName(id);
        EXPECT_FALSE(fx->parts.empty());
        ASSERT_TRUE(fx->pop) << ItemIDName(id);
        // Springs past its size, then settles at it well before the burst is over.
        const EffectArt::Pop& p = *fx->pop;
        EXPECT_LT(p.At(0), 1.f);
        EXPECT_FLOAT_EQ(p.At(p.peakAt), p.peak);
        EXPECT_GT(p.peak, 1.f);
        EXPECT_FLOAT_EQ(p.At(p.settleAt), 1.f);
        EXPECT_FLOAT_EQ(p.At(0.99f), 1.f);
    }
}

TEST(EffectArtTest, BadOrMissingEffectsAreNamed) {
    struct Case {
        const char* what;
        void (*damage)(nlohmann::json&);
        const char* message;
    };
    const Case cases[] = {
        {"a merge effect left out", [](nlohmann::json& j) { j["effects"].erase(1); },
         "effects: no effect \"Merge_fx_range\" (the game emits it)"},
        {"an unknown shape",
         [](nlohmann::json& j) { j["effects"][0]["parts"][1]["shape"] = "star"; },
         "effects[0].parts[1].shape: expected one of disc, ring, rays, sparks"},
        {"a colour that is not one",
         [](nlohmann::json& j) { j["effects"][1]["parts"][0]["color"] = "blue-ish"; },
         "effects[1].parts[0].color: expected a colour"},
        {"a span of three values",
         [](nlohmann::json& j) {
             j["effects"][0]["parts"][0]["radius"] = {1, 2, 3};
         },
         "effects[0].parts[0].radius: expected a number or a pair [from, to]"},
        {"a pop that settles before its peak",
         [](nlohmann::json& j) { j["effects"][0]["pop"]["settleAt"] = 0.1; },
         "effects[0].pop.settleAt: must not come before peakAt"},
        {"an id used twice", [](nlohmann::json& j) { j["effects"][1]["id"] = "Merge_fx_meele"; },
         "effects[1].id: \"Merge_fx_meele\" is already used"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = Shipped();
        c.damage(j);
        const std::string error = ErrorOf(j);
        EXPECT_NE(error.find("Effects.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace mf::test

// The battle effects described in data: the shipped merge effects, the checks that name the
// file, the place and the reason, and the pop a merge gives the unit it lands on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/FxItemPool.h"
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

TEST(EffectArtTest, ShippedHitSparksSoundEachTimeOneIsEmitted) {
    // A melee hit (its spark) and a shot landing (its bullet bursting) are heard. The pool of a
    // battle scene takes the sounds of the effect data, as the scene's builder
    // hands them over.
    FxItemPool pool;
    for (const auto& [id, fx] : EffectArt::Instance().All())
        if (!fx.sounds.empty()) pool.templates.push_back({id, {fx.lifetime, fx.sounds}});
    std::vector<std::string> played;
    pool.playSound = [&played](std::string_view s) { played.emplace_back(s); };
    for (ItemID hit : {ItemID::Attack_fx_1, ItemID::Attack_fx_3, ItemID::Bullet_Destroy_fx_1,
                       ItemID::V_Hit_fx}) {
        played.clear();
        pool.Emit(hit);
        pool.Emit(hit);
        EXPECT_EQ(played, (std::vector<std::string>{"Hit", "Hit"})) << ItemIDName(hit);
    }
    played.clear();
    pool.Emit(ItemID::Fx_Die);  // the death plays its own sound, not the pool's
    EXPECT_TRUE(played.empty());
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
        {"a sound that is not a name", [](nlohmann::json& j) { j["effects"][0]["sounds"] = {""}; },
         "effects[0].sounds: expected a list of sound names"},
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

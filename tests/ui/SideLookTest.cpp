// The two sides of the board as a player with a colour-vision deficiency sees them: the shipped
// looks differ in every shape (ring, badge, bar pattern), and their colours stay apart under
// simulated protanopia, deuteranopia and tritanopia and in grey; the file's checks name the
// place and the reason.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/BattleArt.h"

namespace mf::test {
namespace {

using Mat = std::array<std::array<double, 3>, 3>;
// Full-strength dichromacy in linear RGB (Machado, Oliveira and Fernandes 2009).
const Mat kProtan{{{0.152286, 1.052583, -0.204868},
                   {0.114503, 0.786281, 0.099216},
                   {-0.003882, -0.048116, 1.051998}}};
const Mat kDeutan{{{0.367322, 0.860646, -0.227968},
                   {0.280085, 0.672501, 0.047413},
                   {-0.011820, 0.042940, 0.968881}}};
const Mat kTritan{{{1.255528, -0.076749, -0.178779},
                   {-0.078411, 0.930809, 0.147602},
                   {0.004733, 0.691367, 0.303900}}};
const Mat kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB of the colour as seen through m.
std::array<double, 3> Seen(Color c, const Mat& m) {
    double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)}, l[3];
    for (int r = 0; r < 3; ++r)
        l[r] = std::clamp(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2], 0.0, 1.0);
    double X = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    double Y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    double Z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

double DeltaE(Color a, Color b, const Mat& m) {
    auto p = Seen(a, m), q = Seen(b, m);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

std::string LookErrorOf(const std::string& text) {
    auto dir = std::filesystem::path(MF_BINARY_DIR) / "ui_tests" / "side_looks";
    std::filesystem::create_directories(dir / "Art");
    std::ofstream(dir / "Art" / "Sides.json") << text;
    std::string error;
    EXPECT_FALSE(BattleArt::ValidateSides(dir.string(), &error));
    return error;
}

}  // namespace

TEST(SideLookTest, ShippedSidesDifferInShapeAndStayApartForEveryColourVision) {
    BattleArt::SideLook looks[2];
    std::string error;
    ASSERT_TRUE(BattleArt::ReadSides(MF_SOURCE_ASSETS, looks, &error)) << error;
    const BattleArt::SideLook &enemy = looks[0], &player = looks[1];
    EXPECT_NE(enemy.teeth, player.teeth);
    EXPECT_NE(enemy.diamond, player.diamond);
    EXPECT_NE(enemy.notches, player.notches);
    struct Vision {
        const char* name;
        const Mat* m;
    } visions[] = {{"normal", &kNormal},
                   {"protanopia", &kProtan},
                   {"deuteranopia", &kDeutan},
                   {"tritanopia", &kTritan}};
    for (const Vision& v : visions) {
        // A green bar against a red one, the look this replaced, is 30 apart under deuteranopia.
        EXPECT_GT(DeltaE(enemy.bar, player.bar, *v.m), 60) << v.name;
        EXPECT_GT(DeltaE(enemy.ring, player.ring, *v.m), 60) << v.name;
    }
    // In grey only the lightness is left.
    EXPECT_GT(std::fabs(Seen(enemy.bar, kNormal)[0] - Seen(player.bar, kNormal)[0]), 20);
}

TEST(SideLookTest, PlayersOwnDamageNumbersCarryTheirSidesMarkBesideTheText) {
    BattleArt::SideLook looks[2];
    std::string error;
    ASSERT_TRUE(BattleArt::ReadSides(MF_SOURCE_ASSETS, looks, &error)) << error;
    DrawList enemyNumber, ownNumber;
    BattleArt::DrawDamageNumber(enemyNumber, {0, 0}, 0.42f, "-1500", Color::white(), nullptr);
    EXPECT_EQ(enemyNumber.ItemCount(), 1u);  // the text alone
    // Either badge shape: the mark is drawn before the text, rim and fill.
    for (bool diamond : {false, true}) {
        BattleArt::SideLook own = looks[1];
        own.diamond = diamond;
        ownNumber.Clear();
        BattleArt::DrawDamageNumber(ownNumber, {0, 0}, 0.42f, "-1500", Color::white(), &own);
        EXPECT_EQ(ownNumber.ItemCount(), 3u) << diamond;
    }
}

TEST(SideLookTest, BrokenSideFileNamesThePlaceAndTheReason) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"5", "an object \"sides\""},
        {R"({"sides": {"Enemy": {"ring": "#FF0000", "bar": "#FF0000", "ringShape": "teeth",
                       "badge": "diamond", "barPattern": "notches"}}})",
         "sides.Player: expected an object"},
        {R"({"sides": {"Player": {"ring": "blue"}, "Enemy": {}}})", "sides.Enemy.ring"},
        {R"({"sides": {"Enemy": {"ring": "#FF0000", "bar": "#FF0000", "ringShape": "star"},
                       "Player": {}}})",
         "sides.Enemy.ringShape: expected \"smooth\" or \"teeth\""},
    };
    for (const Case& c : cases)
        EXPECT_NE(LookErrorOf(c.text).find(c.says), std::string::npos) << c.text;
}

}  // namespace mf::test

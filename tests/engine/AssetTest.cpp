/*
 * Tests reading JSON assets: typed access through JsonReader, the errors it raises, and loading
 * files by key through AssetLoader. Readers are made from text in memory, and nested values are
 * reached step by step with Child and At, which build up the path that an error later reports.
 * Faults surface as AssetError with a file, a path and a reason, except in ReadField, which
 * returns false and fills in a message. The loader tests write real files to a folder of their own
 * and point the static asset root at it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

// Runs `f` and returns the AssetError it raises (fails the test if none).
template <class F>
AssetError ErrorOf(F&& f) {
    // Catches AssetError alone, so another exception type still escapes and fails the test. When
    // nothing is thrown, the failure is recorded and a blank error returned, which lets the
    // caller's checks carry on.
    try {
        f();
    } catch (const AssetError& e) {
        return e;
    }
    ADD_FAILURE() << "no AssetError";
    return AssetError("", "", "");
}

TEST(JsonReader, ReadsTypedFieldsWithDefaults) {
    JsonReader r = JsonReader::Parse(R"({"rows": 6, "speed": 2.5, "name": "grid",
        "offset": [1, 2], "pos": {"x": 1, "y": 2, "z": 3}, "tint": "#FF000080",
        "levels": [{"gold": 10}, {"gold": 20}], "flags": [true, false], "big": 3.0})",
                                     "Managers/GridCreator.json");
    EXPECT_EQ(r.Get<int>("rows"), 6);
    EXPECT_FLOAT_EQ(r.Get<float>("speed"), 2.5f);
    EXPECT_EQ(r.Get<std::string>("name"), "grid");
    EXPECT_EQ(r.Get<Vec2>("offset"), (Vec2{1, 2}));
    EXPECT_EQ(r.Get<Vec3>("pos"), (Vec3{1, 2, 3}));
    // The last two hex digits are alpha: 80 is 128, so about 0.502 of full opacity.
    EXPECT_NEAR(r.Get<Color>("tint").a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(r.Get("missing", 7), 7);
    EXPECT_EQ(r.Get<int>("big"), 3);  // a float with no fraction is a fine integer
    EXPECT_EQ(r.Get<std::vector<bool>>("flags"), (std::vector<bool>{true, false}));
    int sum = 0;
    for (const JsonReader& lv : r.Child("levels").Elements()) sum += lv.Get<int>("gold");
    EXPECT_EQ(sum, 30);
    std::string kept = "old";
    // An absent field returns false and leaves the target as it was, so the old value serves as
    // the default.
    EXPECT_FALSE(r.ReadOptional("nope", kept));
    EXPECT_EQ(kept, "old");
}

TEST(JsonReader, ErrorsNameFilePathAndReason) {
    // Three empty levels come first so that the faulty one has index 3, which shows that the path
    // carries the real index. 5000000000 is a whole number but above 2147483647, the largest
    // 32-bit int.
    JsonReader r = JsonReader::Parse(
        R"({"levels": [{}, {}, {}, {"enemies": [{"hp": "lots"}, {"hp": 5000000000}]}],
            "rows": 2.5, "offset": [1], "extra": 1})",
        "Managers/GridCreator.json");
    struct Case {
        std::function<void()> read;
        std::string path;
        std::string reasonPart;
    };
    // The reads are stored as lambdas and run later inside ErrorOf, where the error is caught. A
    // missing field is reported under the path it would have had, /levels/0/gold, but an array
    // that is too short under its own path, /levels and not /levels/9.
    const std::vector<Case> cases = {
        {[&] { r.Child("levels").At(3).Child("enemies").At(0).Get<int>("hp"); },
         "/levels/3/enemies/0/hp", "expected an integer, found a string"},
        {[&] { r.Child("levels").At(3).Child("enemies").At(1).Get<int>("hp"); },
         "/levels/3/enemies/1/hp", "out of range"},
        {[&] { r.Child("levels").At(0).Get<int>("gold"); }, "/levels/0/gold",
         "missing required field \"gold\""},
        {[&] { r.Get<int>("rows"); }, "/rows", "whole number"},
        {[&] { r.Get<Vec2>("offset"); }, "/offset", "needs at least 2 numbers"},
        {[&] { r.Child("levels").At(9); }, "/levels", "needs at least 10 elements"},
        {[&] {
             // The list names the permitted fields. "extra" is in the JSON but not in the list, so
             // it is the one reported.
             r.RejectUnknownKeys({"levels", "rows", "offset"});
         },
         "/extra", "unknown field \"extra\""},
        {[&] { r.Child("rows").Fail("rows must be even"); }, "/rows", "rows must be even"},
    };
    for (const Case& c : cases) {
        AssetError e = ErrorOf(c.read);
        EXPECT_EQ(e.file(), "Managers/GridCreator.json");
        EXPECT_EQ(e.path(), c.path);
        EXPECT_NE(e.reason().find(c.reasonPart), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
    }
}

TEST(JsonReader, FieldsOfRawJsonAreCheckedLikeTheReadersOwn) {
    const nlohmann::json shape = nlohmann::json::parse(
        R"({"x": "left", "closed": 1, "text": 7, "points": [[0, 0], [1]], "r": 2.5})");
    // Free text saying where the raw JSON came from. It is put unchanged in front of the path and
    // reason.
    const std::string where = "Art/Maps.json: maps[0].decor.shapes[3]";
    // missing starts at 4 so that a later check can tell an untouched value from one reset to 0.
    float x = 0, r = 0, missing = 4;
    bool closed = false;
    std::string text;
    std::vector<Vec2> points;
    struct Case {
        std::function<bool(std::string*)> read;
        std::string message;
    };
    // No conversion between types takes place: 1 is not accepted as true, nor 7 as text. In
    // "points" the first pair is fine and the second has one number, so the path points at element
    // 1.
    const std::vector<Case> cases = {
        {[&](std::string* e) { return JsonReader::ReadField(shape, "x", x, where, e); },
         where + ": /x: expected a number, found a string"},
        {[&](std::string* e) { return JsonReader::ReadField(shape, "closed", closed, where, e); },
         where + ": /closed: expected true or false, found an integer"},
        {[&](std::string* e) { return JsonReader::ReadField(shape, "text", text, where, e); },
         where + ": /text: expected a string, found an integer"},
        {[&](std::string* e) { return JsonReader::ReadField(shape, "points", points, where, e); },
         where + ": /points/1: needs at least 2 numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.read(&error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    EXPECT_TRUE(JsonReader::ReadField(shape, "r", r, where, &error));
    EXPECT_FLOAT_EQ(r, 2.5f);
    // An absent field counts as success here, unlike ReadOptional, which returns false for it.
    EXPECT_TRUE(JsonReader::ReadField(shape, "nothing", missing, where, &error));
    EXPECT_FLOAT_EQ(missing, 4.0f);  // absent: left alone
    EXPECT_TRUE(error.empty());
}

TEST(JsonReader, EnumsByNameOrNumber) {
    enum class Side { Enemy = 0, Player = 1 };
    JsonReader r = JsonReader::Parse(R"({"a": "Player", "b": 0, "c": "Nobody"})", "f.json");
    // The table that AsEnum looks names up in. "b" holds the number 0 and gives Enemy without a
    // name, while "Nobody" is not in the table and is quoted in the error.
    const std::vector<std::pair<std::string_view, Side>> names{{"Enemy", Side::Enemy},
                                                               {"Player", Side::Player}};
    EXPECT_EQ(r.Child("a").AsEnum(names), Side::Player);
    EXPECT_EQ(r.Child("b").AsEnum(names), Side::Enemy);
    AssetError e = ErrorOf([&] { r.Child("c").AsEnum(names); });
    EXPECT_EQ(e.path(), "/c");
    EXPECT_NE(e.reason().find("Nobody"), std::string::npos);
}

TEST(JsonReader, SyntaxErrorGivesLineAndColumn) {
    // The value for "b" is missing on the third line of the text, so that is the line the reason
    // must give.
    AssetError e = ErrorOf([] { JsonReader::Parse("{\n  \"a\": 1,\n  \"b\": ,\n}", "x.json"); });
    EXPECT_EQ(e.file(), "x.json");
    EXPECT_NE(e.reason().find("line 3"), std::string::npos) << e.what();
}

class AssetLoaderTest : public ::testing::Test {
protected:
    AssetLoaderTest() {
        root = fs::path(MF_BINARY_DIR) / "engine_test_assets";
        // Clears what an aborted earlier run may have left, since List below expects exactly two
        // files.
        fs::remove_all(root);
        fs::create_directories(root / "Managers");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the loader reads it.
        std::ofstream(root / "Managers" / "Good.json") << R"({"value": 3})";
        std::ofstream(root / "Managers" / "Broken.json") << R"({"value": )";
        AssetLoader::SetRoot(root);
    }
    ~AssetLoaderTest() override {
        // The root is static, so it is unset before its folder is deleted.
        AssetLoader::SetRoot({});
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(AssetLoaderTest, LoadsByKeyAndReportsProblems) {
    EXPECT_EQ(AssetLoader::Load("Managers/Good").Get<int>("value"), 3);
    // Keys come back sorted, with the folder and without ".json". Broken is listed too, because
    // listing does not parse the files.
    EXPECT_EQ(AssetLoader::List("Managers"),
              (std::vector<std::string>{"Managers/Broken", "Managers/Good"}));
    // TryLoad answers an absent asset with an empty result, where Load throws.
    EXPECT_FALSE(AssetLoader::TryLoad("Managers/None"));
    AssetError missing = ErrorOf([] { AssetLoader::Load("Managers/None"); });
    EXPECT_NE(missing.reason().find("missing asset"), std::string::npos);
    AssetError broken = ErrorOf([] { AssetLoader::Load("Managers/Broken"); });
    EXPECT_NE(broken.file().find("Broken.json"), std::string::npos);
    EXPECT_NE(broken.reason().find("invalid JSON"), std::string::npos);
}

TEST_F(AssetLoaderTest, KeysCannotLeaveTheRoot) {
    // Covers a step upwards, an absolute path, an empty part in the middle or at the end, a "."
    // part and an empty key. Load must refuse them as well, not just IsValidKey.
    for (const char* bad : {"../secret", "/etc/passwd", "a//b", "a/./b", "", "a/"}) {
        EXPECT_FALSE(AssetLoader::IsValidKey(bad)) << bad;
        EXPECT_THROW(AssetLoader::Load(bad), AssetError) << bad;
    }
    EXPECT_TRUE(AssetLoader::IsValidKey("Managers/GridCreator"));
}

}  // namespace
}  // namespace mf::test

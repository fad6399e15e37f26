/*
 * Parses the shared fixture once as it stands, then many times with a single value replaced, and
 * checks how each failure is reported. Errors are expected as AssetError, which carries the file
 * label, a JSON pointer to the fault and a readable reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace mf {
namespace {

using nlohmann::json;

TEST(SkeletonJson, ReadsTheFixture) {
    auto data = test::FixtureData();
    EXPECT_EQ(data->BoneNames(), (std::vector<std::string>{"root", "body", "arm", "hand"}));
    EXPECT_EQ(data->SkinNames(), (std::vector<std::string>{"default", "noel"}));
    EXPECT_EQ(data->clips.size(), 2u);
    // Parent names are resolved to list indices: bone 2 is the arm, and its parent is the body at
    // index 1.
    EXPECT_EQ(data->bones[2].parent, 1);
}

// Each case breaks the fixture in one place; the message must name the path and the reason.
TEST(SkeletonJson, RejectsBrokenDocumentsNamingThePathAndReason) {
    struct Case {
        // Where the bad value is written. This can differ from the reported path: a width of -1
        // goes into the torso's width, but the error points at the torso as a whole.
        const char* pointer;
        json value;
        const char* path;
        // A fragment of the reason, so the rest of the wording may change freely.
        const char* reason;
    } cases[] = {
        {"/bones/1/parent", "arm", "/bones/1/parent", "listed before"},
        {"/bones/2/name", "body", "/bones/2/name", "duplicate bone"},
        {"/slots/0/bone", "leg", "/slots/0/bone", "no bone named \"leg\""},
        {"/slots/1/attachment", "crown", "/slots/1/attachment", "no skin has attachment"},
        {"/skins/0/attachments/body/torso/shape", "star", "/skins/0/attachments/body/torso/shape",
         "unknown shape"},
        {"/skins/0/attachments/body/torso/width", -1, "/skins/0/attachments/body/torso",
         "positive width"},
        {"/skins/0/attachments/fx/spark/points", json::array({json::array({0, 0})}),
         "/skins/0/attachments/fx/spark/points", "at least 3 points"},
        {"/skins/0/attachments/body/torso/color", "#12", "/skins/0/attachments/body/torso/color",
         "bad colour"},
        {"/animations/0/duration", 0, "/animations/0/duration", "positive duration"},
        {"/animations/0/bones/0/bone", "tail", "/animations/0/bones/0/bone", "no bone named"},
        {"/animations/0/bones/0/translate/1/time", 5, "/animations/0/bones/0/translate/1/time",
         "outside the clip"},
        {"/animations/0/bones/0/translate/2/time", 0.5, "/animations/0/bones/0/translate/2/time",
         "must not decrease"},
        {"/animations/1/events/1/name", "boom", "/animations/1/events/1/name", "not declared"},
        {"/animations/1/name", "move", "/animations/1/name", "duplicate clip"},
        {"/animations/0/bones/0/rotate/0/curve", "bezier", "/animations/0/bones/0/rotate/0/curve",
         "unknown curve"},
        // Valid JSON of the wrong type: a key frame or a track that is not what it should be is
        // an error, never a frame of defaults.
        {"/animations/0/bones/0/rotate/0", 5, "/animations/0/bones/0/rotate/0",
         "expected an object, found a number"},
        {"/animations/0/bones/0/translate/0", json::array(), "/animations/0/bones/0/translate/0",
         "expected an object, found an array"},
        {"/animations/0/bones/0/rotate", json::object(), "/animations/0/bones/0/rotate",
         "expected an array, found an object"},
        {"/animations/0/bones/0/rotate/0/angle", "up", "/animations/0/bones/0/rotate/0/angle",
         "expected a number, found a string"},
    };
    json base = json::parse(test::kSkeletonFixture);
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one breakage from hiding the next.
        json doc = base;
        // A non-const lookup by pointer creates a missing object member instead of failing, so a
        // mistyped pointer would add an unrelated field and leave the intended value intact. For
        // the time cases, 5 lies beyond the clip's 2 s, and 0.5 on the third key falls before the
        // second key's 1 s.
        doc[json::json_pointer(c.pointer)] = c.value;
        try {
            SkeletonJson::Parse(doc, "bad.json");
            // Reached only when the parser raised nothing. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.pointer;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.path(), c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SkeletonJson, RejectsTextThatIsNotJsonAndMissingFiles) {
    // A cut-off document has to surface as AssetError too; the JSON library's own parse exception
    // would not satisfy this check.
    EXPECT_THROW(SkeletonJson::ParseText("{", "x.json"), AssetError);
    EXPECT_THROW(SkeletonJson::LoadFile("/nonexistent/skeleton.json"), AssetError);
}

}  // namespace
}  // namespace mf

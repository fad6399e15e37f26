// The reader against damaged and hostile streams: every one ends in a FormatError that names
// the offset and the fault, never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <random>

#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "tests/nrbf/Shapes.h"

namespace mf::nrbf {
namespace {

// A tiny stream builder for hand-made fixtures.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Takes an int so that plain literals can be passed, and keeps the low 8 bits. Like the other
    // builders it returns the object itself, so a stream can be written as one chain.
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Writes the low byte first, as the format stores integers: 5 becomes 05 00 00 00. The cast to
    // unsigned comes before the shift, so -1 becomes four FF bytes.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as a single byte. The format stores lengths in groups of 7 bits with the
    // high bit meaning that more follows, so this form holds for strings of up to 127 bytes.
    Bytes& str(const std::string& s) {
        u8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes 17 bytes: the record type 0, the root id, the header id -1, and the version 1.0 as
    // two integers.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // SystemClassWithMembersAndTypes "C" with one member "a" of the given binary type.
    Bytes& sysClass(std::int32_t id, int binaryType) {
        // With binaryType 2 the record takes 1 + 4 + 2 + 4 + 2 + 1 = 14 bytes. The value of the
        // member is not written, so the caller must append it next.
        u8(4).i32(id).str("C").i32(1).str("a").u8(binaryType);
        // Member type 0 is a primitive and needs a further byte to say which one; 8 is Int32.
        if (binaryType == 0) u8(8);
        return *this;
    }
    Bytes& end() { return u8(11); }
};

// The message is a part of the expected error text, without the offset that stands in front of it.
struct BadStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

std::vector<BadStream> badStreams() {
    // The largest Int32. A reader that allocated by the declared count before checking it against
    // the stream would ask for gigabytes here.
    const std::int32_t kHuge = 0x7FFFFFFF;
    // Builds 100 object arrays of length 1, with ids 1 to 100, each the only element of the one
    // before, and a null in the innermost. The limit of 64 is passed long before the null is
    // reached.
    Bytes deep = Bytes().header();
    for (int i = 0; i < 100; ++i) deep.u8(16).i32(i + 1).i32(1);
    deep.u8(10);
    return {
        {"empty", {}, "empty stream"},
        {"foreign", Bytes().u8(0x89).str("PNG").b, "not an MS-NRBF stream"},
        {"version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().b,
         "unsupported stream version 2.0"},
        {"unknownRecord", Bytes().header().u8(99).b, "unknown record (99)"},
        {"methodCall", Bytes().header().u8(21).b, "MethodCall (21) cannot stand at the top level"},
        {"referenceAtTopLevel", Bytes().header().u8(9).i32(1).end().b,
         "cannot stand at the top level"},
        {"danglingReference", Bytes().header().sysClass(1, 2).u8(9).i32(7).end().b,
         "reference to object 7, which the stream never defines"},
        {"duplicateId", Bytes().header(2).u8(6).i32(2).str("x").u8(6).i32(2).str("y").end().b,
         "object id 2 is defined twice"},
        {"missingRoot", Bytes().header(5).u8(6).i32(1).str("x").end().b,
         "the root object 5 is not in the stream"},
        {"trailing", Bytes().header().u8(6).i32(1).str("x").end().u8(0).b, "1 bytes after the end"},
        {"hugePrimitiveArray", Bytes().header().u8(15).i32(1).i32(kHuge).u8(8).end().b,
         "Int32 values runs past the end"},
        {"hugeNullArray", Bytes().header().u8(16).i32(1).i32(kHuge).u8(14).i32(kHuge).end().b,
         "more values than its size can hold"},
        {"hugeRectangular",
         Bytes().header().u8(7).i32(1).u8(2).i32(3).i32(kHuge).i32(kHuge).i32(kHuge).u8(2).end().b,
         "more elements than the stream's size can hold"},
        {"negativeLength", Bytes().header().u8(17).i32(1).i32(-1).end().b,
         "negative array length -1"},
        {"nullRunOverrun", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(5).end().b,
         "a run of 5 nulls overruns the 2 values left"},
        {"deepNesting", deep.b, "nested deeper than 64"},
        {"unknownMetadata", Bytes().header().u8(1).i32(1).i32(9).end().b,
         "metadata of object 9, which has not been read"},
        {"unknownLibrary", Bytes().header().u8(5).i32(1).str("C").i32(0).i32(3).end().b,
         "library id 3 is used before it is defined"},
        {"duplicateLibrary", Bytes().header().u8(12).i32(2).str("L").u8(12).i32(2).str("M").b,
         "library id 2 is defined twice"},
        {"badPrimitiveType", Bytes().header().u8(4).i32(1).str("C").i32(1).str("a").u8(0).u8(18).b,
         "invalid primitive type 18"},
        {"badMemberType", Bytes().header().u8(4).i32(1).str("C").i32(1).str("a").u8(9).b,
         "invalid member type 9"},
        {"badBoolean",
         Bytes().header().u8(4).i32(1).str("C").i32(1).str("a").u8(0).u8(1).u8(2).end().b,
         "Boolean value 2"},
        {"stringPastEnd", Bytes().header().u8(6).i32(1).u8(50).b,
         "string of 50 bytes runs past the end"},
        {"longLength", Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).b,
         "over 2^31 - 1"},
        {"hugeMemberCount", Bytes().header().u8(4).i32(1).str("C").i32(kHuge).end().b,
         "member count 2147483647 runs past the end"},
        {"messageEndInMember", Bytes().header().sysClass(1, 2).u8(11).b,
         "unexpected record MessageEnd (11) where a value belongs"},
        {"noMessageEnd", Bytes().header().u8(6).i32(1).str("x").b, "truncated"},
    };
}

TEST(ReaderErrors, HostileStreamsEndInAFormatErrorNamingTheFault) {
    for (const auto& bad : badStreams()) {
        try {
            Reader().read(bad.bytes);
            // This failure does not end the test, so the other streams are still tried.
            ADD_FAILURE() << bad.name << ": read without error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos)
                << bad.name << ": " << e.what();
            // An empty stream has no byte to point at, so no offset is asked of it. In the others
            // the offset may equal the size, since a fault such as a missing MessageEnd is only
            // found at the end.
            if (!bad.bytes.empty()) {
                EXPECT_NE(e.offset(), FormatError::kNoOffset) << bad.name;
                EXPECT_LE(e.offset(), static_cast<std::int64_t>(bad.bytes.size())) << bad.name;
            }
        }
    }
}

TEST(ReaderErrors, MessageStartsWithTheOffset) {
    // The member's reference is at byte 31: header 17, class record 13, then the 9.
    auto bytes = Bytes().header().sysClass(1, 2).u8(9).i32(0).end().b;
    try {
        Reader().read(bytes);
        FAIL();
    } catch (const FormatError& e) {
        // The header fills bytes 0 to 16 and the class record the next 14, so the reference record
        // begins at 17 + 14 = 31. The offset is that of the record, not of the id that follows it.
        EXPECT_EQ(e.offset(), 31);
        EXPECT_STREQ(e.what(), "offset 31: reference to object id 0");
    }
}

TEST(ReaderErrors, EveryTruncationOfARealStreamFails) {
    for (const auto& shape : testing::shapeNames()) {
        auto bytes = testing::readFile(testing::goldenPath(shape));
        // Tries each proper prefix, from no bytes up to all but the last. The full length is left
        // out because it must read well. Even the longest prefix fails, as it lacks the closing
        // MessageEnd.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // The span only views the bytes, so no copy is made for each cut.
            std::span<const std::uint8_t> cut(bytes.data(), n);
            EXPECT_THROW(Reader().read(cut), FormatError) << shape << " cut at " << n;
        }
    }
}

TEST(ReaderErrors, RandomMutationsOfRealStreamsNeverEscapeAsAnotherError) {
    // The seed is fixed and the numbers are reduced with % instead of a standard distribution,
    // whose results differ between libraries. A failure can therefore be repeated.
    std::mt19937 rng(20261222);
    for (const auto& shape : testing::shapeNames()) {
        auto original = testing::readFile(testing::goldenPath(shape));
        for (int round = 0; round < 3000; ++round) {
            auto bytes = original;
            // Makes one to four edits per round, each on the result of the one before.
            int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                std::size_t at = rng() % bytes.size();
                // An edit overwrites a byte, flips one bit or removes a byte. A removal moves all
                // that follows, so later lengths, ids and record types are read from the wrong
                // places.
                switch (rng() % 3) {
                    case 0:
                        bytes[at] = static_cast<std::uint8_t>(rng());
                        break;
                    case 1:
                        bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                        break;
                    default:
                        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                        break;
                }
                // With no bytes left, the next edit would compute rng() % 0. This leaves the loop
                // over the edits, and the empty stream is still read below.
                if (bytes.empty()) break;
            }
            // Both a clean read and a FormatError pass, since a mutation may leave a valid stream.
            // An exception of another type leaves the test body, and gtest reports it as a
            // failure.
            try {
                Reader().read(bytes);
            } catch (const FormatError&) {
            }
        }
    }
}

TEST(ReaderLimits, DepthLimitIsConfigurable) {
    Bytes nested = Bytes().header();
    // Ten arrays inside each other, built as in the deep stream above: within the default limit,
    // but past a limit of 5.
    for (int i = 0; i < 10; ++i) nested.u8(16).i32(i + 1).i32(1);
    // The null fills the innermost array and MessageEnd closes the stream, so that depth is the
    // only thing that can make the read fail.
    nested.u8(10).end();
    EXPECT_NO_THROW(Reader().read(nested.b));
    EXPECT_THROW(Reader(ReadLimits{.maxDepth = 5}).read(nested.b), FormatError);
}

TEST(ReaderForms, ReadsUntypedClassesAndForwardReferences) {
    // ClassWithMembers (untyped) whose members are self-describing records, one of them a
    // reference to a string that comes later at the top level.
    auto bytes = Bytes()
                     .header()
                     .u8(12)
                     .i32(2)
                     .str("Lib")
                     .u8(3)
                     .i32(1)
                     .str("C")
                     .i32(3)
                     .str("n")
                     .str("s")
                     .str("z")
                     .i32(2)
                     .u8(8)
                     .u8(8)
                     .i32(-7)
                     .u8(9)
                     .i32(3)
                     .u8(10)
                     .u8(6)
                     .i32(3)
                     .str("later")
                     .end()
                     .b;
    // The member n is record 8 with primitive type 8 and the value -7, s is a reference to id 3,
    // and z is a null record. Id 3 is defined only after the class has ended, so the reference
    // cannot be resolved at the point where it is met.
    Graph g = Reader().read(bytes);
    const Node& c = g.object(g.root, "C");
    // The class names its library by id 2, and the reader gives back the name stored under that
    // id.
    EXPECT_EQ(c.classInfo->library, "Lib");
    EXPECT_FALSE(c.classInfo->typed);
    EXPECT_EQ(c.at("n").asInt32(), -7);
    EXPECT_EQ(g.string(c.at("s")), "later");
    EXPECT_TRUE(c.at("z").isNull());
}

// A class is a value type when an instance of it stands inline. The reader shares the metadata
// of a class record with the next streams that hold the same record (a class too large to keep
// is the stream's own), so each stream must still come out as it is written, and one inline
// instance marks all instances of its stream.
TEST(ReaderForms, ValueTypesAsEachStreamWritesThem) {
    // The whole test runs for a small class and for one of 400 members, because the size of a
    // class decides whether its metadata is shared between streams.
    for (int members : {1, 400}) {
        SCOPED_TRACE(members);
        // Class "P" of `members` Int32 members; the first one holds x.
        auto point = [&](Bytes& b, std::int32_t id, std::int32_t x) -> Bytes& {
            // The order of the record matters: all names, then all member types, then the
            // primitive type of each member, and only then the values, which are x, 1, 2 and so
            // on.
            b.u8(4).i32(id).str("P").i32(members);
            for (int i = 0; i < members; ++i) b.str(i == 0 ? "x" : "m" + std::to_string(i));
            for (int i = 0; i < members; ++i) b.u8(0);
            for (int i = 0; i < members; ++i) b.u8(8);
            for (int i = 0; i < members; ++i) b.i32(i == 0 ? x : i);
            return b;
        };
        // Writes a further instance by record 1, which gives only its own id and the id of an
        // object whose metadata it reuses. Names and types are not repeated, so that object must
        // come earlier in the stream.
        auto again = [&](Bytes& b, std::int32_t id, std::int32_t meta, std::int32_t x) -> Bytes& {
            b.u8(1).i32(id).i32(meta);
            for (int i = 0; i < members; ++i) b.i32(i == 0 ? x : i);
            return b;
        };
        // The members have type 2, object, so a value can be either an inline record or a
        // reference. The callers append one value per member.
        auto outer = [](std::int32_t count) {
            Bytes b = Bytes().header();
            b.u8(4).i32(1).str("Outer").i32(count).str("a");
            if (count == 2) b.str("b");
            for (int i = 0; i < count; ++i) b.u8(2);
            return b;
        };
        Bytes inlined = outer(1);
        point(inlined, -2, 7).end();
        Bytes referred = outer(1);
        // The reference to id 2 is written first, as the value of a, and the instance itself then
        // follows at the top level.
        point(referred.u8(9).i32(2), 2, 7).end();
        // One inline instance, then one at the top level of the same metadata.
        Bytes mixed = outer(2);
        // Read from the inside out: P stands inline as a, b is a reference to id 3, and object 3
        // follows at the top level with x = 8 and the metadata of object -2.
        again(point(mixed, -2, 7).u8(9).i32(3), 3, -2, 8).end();

        auto isValueType = [](const Graph& g, std::string_view member) {
            const Node& p = g.object(g.object(g.root, "Outer").at(member), "P");
            return p.classInfo->valueType;
        };
        // In the second round the reader has already seen these classes. Inline and referred
        // streams take turns, so a value type mark that leaked from one stream into shared
        // metadata would show in the next read.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(isValueType(Reader().read(inlined.b), "a")) << round;
            EXPECT_FALSE(isValueType(Reader().read(referred.b), "a")) << round;
            Graph g = Reader().read(mixed.b);
            EXPECT_TRUE(isValueType(g, "a")) << round;
            // The instance in b is never inline itself. It counts as a value type because it
            // shares its class with a.
            EXPECT_TRUE(isValueType(g, "b")) << round;
            EXPECT_EQ(g.object(g.object(g.root).at("b")).at("x").asInt32(), 8);
        }
    }
}

}  // namespace
}  // namespace mf::nrbf

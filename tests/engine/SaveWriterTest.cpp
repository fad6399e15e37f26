// The writer thread: the latest record of a file wins, a flush waits for the disk, a failure
// is reported to the one who handed the record over, and nothing handed over is lost at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/SaveWriter.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

class SaveWriterTest : public ::testing::Test {
protected:
    SaveWriterTest() {
        dir = fs::path(MF_BINARY_DIR) /
              ("engine_writer_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SaveWriterTest() override {
        AtomicFile::SetFaultForTesting(std::nullopt);
        fs::remove_all(dir);
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::uint8_t> Bytes(const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
    fs::path dir;
};

TEST_F(SaveWriterTest, TheLatestRecordOfEachFileReachesTheDiskAndFlushWaitsForIt) {
    SaveWriter writer;
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) {
        writer.Submit((dir / "A").string(), Bytes("a" + std::to_string(i)), [&](const auto& e) {
            EXPECT_FALSE(e.has_value());
            ++done;
        });
        writer.Submit((dir / "B").string(), Bytes("b" + std::to_string(i)));
    }
    writer.Flush();
    EXPECT_EQ(Read("A"), "a199");
    EXPECT_EQ(Read("B"), "b199");
    const SaveWriter::Stats s = writer.stats();
    EXPECT_EQ(s.submitted, 400u);
    EXPECT_EQ(s.written + s.superseded, 400u);
    EXPECT_LT(s.written, 400u);  // a burst costs fewer writes than records
    EXPECT_GE(done.load(), 1);   // the records of A that were written reported their outcome
    // Only the files themselves are left: no temporary file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SaveWriterTest, AFailureReachesItsCallerAndTheEndWritesWhatIsPending) {
    std::optional<std::string> error;
    {
        SaveWriter writer;
        AtomicFile::SetFaultForTesting(AtomicFile::Fault{1, AtomicFile::FaultMode::Fail});
        writer.Submit((dir / "A").string(), Bytes("lost"),
                      [&](const std::optional<std::string>& e) { error = e; });
        writer.Flush();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(writer.stats().failed, 1u);
        AtomicFile::SetFaultForTesting(std::nullopt);
        writer.Submit((dir / "A").string(), Bytes("kept"));
    }  // the destructor writes it
    EXPECT_EQ(Read("A"), "kept");
}

}  // namespace
}  // namespace mf::test

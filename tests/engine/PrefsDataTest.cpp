/*
 * Checks what is kept on disk between runs, in Prefs and DataFolder, and what drives time, in
 * ManualClock and FrameLoop. The file tests work in a folder named after the running test, cleared
 * before and removed after, so what an aborted run left cannot change the result. Opening a second
 * Prefs on the same path stands for a restart of the game. The clock and loop tests are fed their
 * time by hand and never wait.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "backends/null/ManualClock.h"
#include "engine/DataFolder.h"
#include "engine/FrameLoop.h"
#include "engine/Prefs.h"
#include "engine/SaveWriter.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

class DataTest : public ::testing::Test {
protected:
    // Clears the folder without creating it. Most tests create it first; the DataFolder test
    // leaves that to DataFolder. Files() throws if the folder is not there.
    DataTest() {
        dir = fs::path(MF_BINARY_DIR) /
              ("engine_data_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    ~DataTest() override { fs::remove_all(dir); }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before a test
        // compares them.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

TEST_F(DataTest, PrefsPersistAcrossInstancesWithTheirTypes) {
    fs::path file = dir / "prefs.json";
    {
        fs::create_directories(dir);
        Prefs p(file);
        p.SetInt("BossLevel3", 1);
        p.SetFloat("Music Volume", 0.25f);
        p.SetString("name", "x");
        p.SetInt("gone", 5);
        p.DeleteKey("gone");
    }
    Prefs q(file);
    EXPECT_EQ(q.GetInt("BossLevel3"), 1);
    EXPECT_FLOAT_EQ(q.GetFloat("Music Volume", 1.0f), 0.25f);
    EXPECT_EQ(q.GetString("name"), "x");
    EXPECT_FALSE(q.HasKey("gone"));
    // With -1 as the default, a refused read can be told from 0.25 cut down to 0.
    EXPECT_EQ(q.GetInt("Music Volume", -1), -1);  // wrong type reads as the default
    EXPECT_FLOAT_EQ(q.GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json"}));  // no temporary left over
}

TEST_F(DataTest, WithTheWriterThreadPrefsReachTheDiskAtTheFlush) {
    fs::create_directories(dir);
    SaveWriter writer;
    SaveWriter::Install(&writer);
    {
        Prefs p(dir / "prefs.json");
        for (int i = 0; i < 50; ++i) p.SetInt("n", i);
    }
    // With a writer installed the data may still be waiting in memory after p is gone, so the
    // flush has to come before the file is read.
    writer.Flush();
    SaveWriter::Install(nullptr);
    EXPECT_EQ(Prefs(dir / "prefs.json").GetInt("n"), 49);
    // An upper bound, since the count depends on timing: a newer value can replace one that still
    // waits for the thread.
    EXPECT_LE(writer.stats().written, 50u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json"}));
}

TEST_F(DataTest, DamagedPrefsAreSetAsideAndStartEmpty) {
    fs::create_directories(dir);
    // Breaks off after a complete entry for "a"; the check below shows that nothing is salvaged
    // from a file that does not parse as a whole.
    std::ofstream(dir / "prefs.json") << "{\"a\": {\"int\": 1}, \"b\": ";
    Prefs p(dir / "prefs.json");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad"));
    // The damaged file has been moved out of the way, so saving under the usual name works again.
    p.SetInt("a", 2);
    EXPECT_EQ(Prefs(dir / "prefs.json").GetInt("a"), 2);
}

// Mend: each new damaged file replaced the one kept aside before it, and a pipe in place of the
// file hung the start.
TEST_F(DataTest, EveryDamagedPrefsFileIsKeptAndAPipeIsRefusedUnread) {
    fs::create_directories(dir);
    for (const char* text : {"first", "second", "third"}) {
        std::ofstream(dir / "prefs.json") << text;
        Prefs p(dir / "prefs.json");
    }
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"prefs.json.bad", "prefs.json.bad-2", "prefs.json.bad-3"}));
    std::ifstream kept(dir / "prefs.json.bad");
    // The first file keeps the plain ".bad" name and its content; later ones take the next free
    // number.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "first");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a plain
    // open in Prefs would hang the test here.
    ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0644), 0);
    Prefs p(dir / "prefs.json");  // returns at once
    EXPECT_FALSE(p.HasKey("a"));
    // The three files kept aside and the pipe itself.
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(DataTest, DataFolderWritesAtomicallyAndRefusesPaths) {
    DataFolder folder(dir);
    // The 0 and the 255 show that bytes pass through unchanged and that nothing stops at a zero.
    const std::vector<uint8_t> bytes{1, 2, 3, 0, 255};
    EXPECT_TRUE(folder.Write("UserDataPath", bytes));
    EXPECT_EQ(folder.Read("UserDataPath"), bytes);
    EXPECT_TRUE(folder.WriteText("UserDataPath", "new"));
    EXPECT_EQ(folder.ReadText("UserDataPath"), "new");
    EXPECT_EQ(Files(), (std::vector<std::string>{"UserDataPath"}));
    // Only a plain file name is accepted. Write and Read report a bad one through their result,
    // whereas PathOf throws.
    for (const char* bad : {"../x", "a/b", "..", "", "/etc/passwd"}) {
        EXPECT_FALSE(folder.Write(bad, bytes)) << bad;
        EXPECT_FALSE(folder.Read(bad)) << bad;
        EXPECT_THROW(folder.PathOf(bad), std::invalid_argument) << bad;
    }
    EXPECT_TRUE(folder.Delete("UserDataPath"));
    EXPECT_FALSE(folder.Exists("UserDataPath"));
    EXPECT_FALSE(folder.Read("UserDataPath"));
}

TEST(Clock, ManualClockNotifiesListenersThatAreStillSubscribed) {
    ManualClock clock(1000);
    std::vector<std::string> seen;
    int second = 0;
    // second is captured by reference because its id is known only after the next subscription.
    int first = clock.Subscribe([&](AppEvent e) {
        seen.push_back(e == AppEvent::Pause ? "pause" : "resume");
        clock.Unsubscribe(second);  // a listener may drop another mid-notification
    });
    second = clock.Subscribe([&](AppEvent) { seen.push_back("second"); });
    clock.Pause();
    EXPECT_TRUE(clock.paused());
    clock.Unsubscribe(first);
    clock.Resume();
    // The other listener was dropped before its turn, and by the time of Resume nobody was
    // subscribed.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause"}));
    clock.AdvanceSeconds(2.5);
    // 1000 + 2500 ms. Now() gives whole seconds and cuts off the rest: 3.5 becomes 3.
    EXPECT_EQ(clock.NowMs(), 3500);
    EXPECT_EQ(clock.Now(), 3);
}

TEST(FrameLoop, RunsWholeStepsAndCapsCatchUp) {
    int steps = 0, renders = 0;
    double lastAlpha = -1;
    FrameLoop loop([&] { ++steps; }, [&](double a) { ++renders, lastAlpha = a; }, 5);
    EXPECT_EQ(loop.Advance(1.0 / 120.0), 0);
    // Two halves make one step of 1/60 s; the extra nanosecond keeps rounding from leaving the sum
    // just short of it.
    EXPECT_EQ(loop.Advance(1.0 / 120.0 + 1e-9), 1);
    // Rendering happens on each call, even on the first, which ran no step.
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(loop.Advance(2.5 / 60.0), 2);
    // Two of the 2.5 steps ran; the half left over is passed to the renderer as a fraction of a
    // step.
    EXPECT_NEAR(lastAlpha, 0.5, 1e-6);
    EXPECT_EQ(loop.Advance(10.0), 5);  // a stall: five steps, the backlog is dropped
    EXPECT_EQ(loop.accumulator(), 0.0);
    // 0 + 1 + 2 + 5 steps.
    EXPECT_EQ(steps, 8);
}

}  // namespace
}  // namespace mf::test

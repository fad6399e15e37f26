// Files saved together land together: a commit stopped at any step leaves, after the next start,
// either every file old or every file new; a journal found at start is trusted with nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/SaveGroup.h"
#include "engine/SaveJournal.h"
#include "engine/SaveWriter.h"
#include "engine/render/PngWriter.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kOwnNames = {"A", "B", "C"};

class SaveJournalTest : public ::testing::Test {
protected:
    SaveJournalTest() {
        root = fs::path(MF_BINARY_DIR) /
               ("engine_journal_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        dir = root / "data";
        fs::create_directories(dir);
        // Beside the folder: what a hostile journal might aim at.
        Put(root / "outside", "outside");
    }
    ~SaveJournalTest() override {
        SaveJournal::SetFaultForTesting(std::nullopt);
        fs::remove_all(root);
    }
    static void Put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // What the game does at start: take the folder, finish or discard a commit, sweep.
    void Start() {
        DataFolder folder(dir);
        ASSERT_FALSE(folder.Lock(kOwnNames).has_value());
    }
    std::string State() const { return Get(dir / "A") + "|" + Get(dir / "B"); }

    fs::path root, dir;
};

// The commit of A and B stopped after each of its steps, by a failure, a process left where it
// was, or a kill: after the next start both are old until the journal is on the disk, both new
// from then on, and nothing of the commit is left in the folder.
TEST_F(SaveJournalTest, ACommitStoppedAtAnyStepKeepsBothFilesOldOrBothNew) {
    const std::vector<std::uint8_t> a = Bytes("new A"), b = Bytes("new B, longer");
    const std::vector<SaveJournal::File> files = {{"A", a}, {"B", b}};
    const int journalWritten = static_cast<int>(files.size()) + 1;
    for (auto mode : {SaveJournal::FaultMode::Fail, SaveJournal::FaultMode::Abandon,
                      SaveJournal::FaultMode::Kill}) {
        for (int k = 0; k < SaveJournal::StepCount(files.size()); ++k) {
            SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", stopped after step " +
                         std::to_string(k));
            Put(dir / "A", "old A");
            Put(dir / "B", "old B");
            SaveJournal::SetFaultForTesting(SaveJournal::Fault{k, mode});
            if (mode == SaveJournal::FaultMode::Kill) {
                const pid_t child = ::fork();
                if (child == 0) {
                    (void)SaveJournal::Commit(dir, files);
                    ::_exit(0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            } else {
                EXPECT_TRUE(SaveJournal::Commit(dir, files).has_value());
            }
            SaveJournal::SetFaultForTesting(std::nullopt);
            Start();
            EXPECT_EQ(State(), k < journalWritten ? "old A|old B" : "new A|new B, longer");
            EXPECT_EQ(Names(), (std::vector<std::string>{".lock", "A", "B"}));
        }
    }
    EXPECT_EQ(Get(root / "outside"), "outside");
}

// A commit of A and B failed after each of its steps while the game runs; the next write in the
// folder first finishes it (from its journal on) or finds it undone (before), then writes its
// own files. Whether that write lands or fails in its turn, A and B are never left one old and
// one new, and an older copy never comes back over a newer one, then or at the next start.
TEST_F(SaveJournalTest, TheNextWriteFinishesACommitThatFailedHalfWay) {
    const std::vector<std::uint8_t> a1 = Bytes("A1"), b1 = Bytes("B1"), a2 = Bytes("A2"),
                                    b2 = Bytes("B2"), c2 = Bytes("C2");
    const std::vector<SaveJournal::File> first = {{"A", a1}, {"B", b1}};
    const int journalWritten = static_cast<int>(first.size()) + 1;
    struct Next {
        const char* what;
        std::vector<SaveJournal::File> files;  // one file is a single save
        std::optional<int> failsAfter;         // the next commit fails too, after this step
        // A|B|C afterwards, when the first commit was undone and when it was made.
        const char* undone;
        const char* made;
    };
    const std::vector<Next> nexts = {
        {"a group of both", {{"A", a2}, {"B", b2}}, {}, "A2|B2|", "A2|B2|"},
        {"a group of B and C", {{"B", b2}, {"C", c2}}, {}, "old A|B2|C2", "A1|B2|C2"},
        {"a group of B and C that fails before its journal",
         {{"B", b2}, {"C", c2}},
         1,
         "old A|old B|",
         "A1|B1|"},
        {"a group of B and C that fails after its journal, finished at start",
         {{"B", b2}, {"C", c2}},
         journalWritten,
         "old A|B2|C2",
         "A1|B2|C2"},
        {"a single save of B", {{"B", b2}}, {}, "old A|B2|", "A1|B2|"},
    };
    auto state = [this] { return State() + "|" + Get(dir / "C"); };
    for (const Next& next : nexts) {
        for (int k = 0; k < SaveJournal::StepCount(first.size()); ++k) {
            SCOPED_TRACE(std::string(next.what) + ", first commit failed after step " +
                         std::to_string(k));
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
            Put(dir / "A", "old A");
            Put(dir / "B", "old B");
            SaveJournal::SetFaultForTesting(SaveJournal::Fault{k, SaveJournal::FaultMode::Fail});
            ASSERT_TRUE(SaveJournal::Commit(dir, first).has_value());
            SaveJournal::SetFaultForTesting(std::nullopt);
            const std::string expected = k < journalWritten ? next.undone : next.made;
            if (next.files.size() == 1) {
                EXPECT_FALSE(
                    SaveWriter::WriteNow({{(dir / next.files[0].name).string(),
                                           {next.files[0].bytes.begin(), next.files[0].bytes.end()},
                                           {}}}));
            } else {
                if (next.failsAfter)
                    SaveJournal::SetFaultForTesting(
                        SaveJournal::Fault{*next.failsAfter, SaveJournal::FaultMode::Fail});
                EXPECT_EQ(SaveJournal::Commit(dir, next.files).has_value(),
                          next.failsAfter.has_value());
                SaveJournal::SetFaultForTesting(std::nullopt);
            }
            if (!next.failsAfter || *next.failsAfter < journalWritten) {
                EXPECT_EQ(state(), expected);
                EXPECT_FALSE(fs::exists(dir / SaveJournal::kFileName));
            }
            Start();
            EXPECT_EQ(state(), expected);
            std::vector<std::string> names = {".lock", "A", "B"};
            if (fs::exists(dir / "C")) names.push_back("C");
            EXPECT_EQ(Names(), names);
        }
    }
}

// While part of a failed commit still cannot be finished (here A's rename, blocked by a folder
// in A's place), a group is refused and the journal stays, at start too; single saves of other
// files carry on. Once A can be replaced, the next group finishes the commit, then lands.
TEST_F(SaveJournalTest, AGroupIsRefusedWhileAnEarlierCommitCannotBeFinished) {
    Put(dir / "A", "old A");
    Put(dir / "B", "old B");
    const std::vector<std::uint8_t> a1 = Bytes("A1"), b1 = Bytes("B1"), b2 = Bytes("B2"),
                                    c2 = Bytes("C2");
    const std::vector<SaveJournal::File> first = {{"A", a1}, {"B", b1}};
    const std::vector<SaveJournal::File> next = {{"B", b2}, {"C", c2}};
    SaveJournal::SetFaultForTesting(SaveJournal::Fault{3, SaveJournal::FaultMode::Fail});
    ASSERT_TRUE(SaveJournal::Commit(dir, first).has_value());
    SaveJournal::SetFaultForTesting(std::nullopt);
    fs::remove(dir / "A");
    fs::create_directories(dir / "A" / "in the way");

    const std::optional<std::string> refused = SaveJournal::Commit(dir, next);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("cannot be finished"), std::string::npos) << *refused;
    EXPECT_NE(refused->find("cannot rename over A"), std::string::npos) << *refused;
    EXPECT_EQ(Get(dir / "B"), "B1");
    EXPECT_FALSE(fs::exists(dir / "C"));
    EXPECT_FALSE(SaveWriter::WriteNow({{(dir / "C").string(), Bytes("single C"), {}}}));
    EXPECT_EQ(Get(dir / "C"), "single C");
    Start();
    EXPECT_TRUE(fs::exists(dir / SaveJournal::kFileName));
    EXPECT_EQ(Names().size(), 6u);  // the lock, the journal, A's temporary, A, B and C

    fs::remove_all(dir / "A");
    EXPECT_FALSE(SaveJournal::Commit(dir, next).has_value());
    EXPECT_EQ(State(), "A1|B2");
    EXPECT_EQ(Get(dir / "C"), "C2");
    EXPECT_EQ(Names(), (std::vector<std::string>{".lock", "A", "B", "C"}));
}

TEST_F(SaveJournalTest, ACommitReplacesEveryFileAndLeavesNothingBehind) {
    Put(dir / "A", "old A");
    const std::vector<std::uint8_t> a = Bytes("new A"), b = Bytes("");
    const std::vector<SaveJournal::File> files = {{"A", a}, {"B", b}};
    EXPECT_FALSE(SaveJournal::Commit(dir, files).has_value());
    EXPECT_EQ(State(), "new A|");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    // Not save files: a path, the journal itself, a temporary, a name given twice.
    for (const char* bad : {"../A", ".commit-journal", ".A.tmp-abcdefghijkl", "A"}) {
        const std::vector<SaveJournal::File> two = {{"A", a}, {bad, b}};
        EXPECT_TRUE(SaveJournal::Commit(dir, two).has_value()) << bad;
    }
    EXPECT_EQ(State(), "new A|");
}

// A journal found at start, made by someone else: nothing outside the folder is touched, the
// saves stay as they were and readable, and the journal and the temporaries it names are gone.
TEST_F(SaveJournalTest, AHostileJournalIsDiscardedWithoutTouchingAnythingElse) {
    const std::string tempA = ".A.tmp-abcdefghijkl", tempB = ".B.tmp-abcdefghijkl";
    const std::string evil = "evil bytes";
    const auto crc =
        PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(evil.data()), evil.size());
    auto entry = [&](std::string temp, std::string target) {
        return SaveJournal::Entry{std::move(temp), std::move(target), evil.size(), crc};
    };
    auto journal = [](std::vector<SaveJournal::Entry> e) { return SaveJournal::Format(e); };
    const std::string good = journal({entry(tempA, "A"), entry(tempB, "B")});
    std::string badSum = good;
    badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
    const std::string outsideTemp = "../outside";

    struct Case {
        const char* what;
        std::string journal;
        bool linkTemp = false;  // tempA is a link to the file outside
        bool journalIsLink = false;
    };
    const std::vector<Case> cases = {
        {"target up the tree", journal({entry(tempA, "../outside")})},
        {"absolute target", journal({entry(tempA, (root / "outside").string())})},
        {"temporary up the tree", journal({entry(outsideTemp, "A")})},
        {"another save as the temporary", journal({entry("B", "A")})},
        {"unknown target", journal({entry(".evil.tmp-abcdefghijkl", "evil")})},
        {"the lock as target", journal({entry(".lock.tmp-abcdefghijkl", ".lock")})},
        {"a target twice", journal({entry(tempA, "A"), entry(tempA, "A")})},
        {"bad checksum", badSum},
        {"torn", good.substr(0, good.size() / 2)},
        {"torn at the last byte", good.substr(0, good.size() - 1)},
        {"empty", ""},
        {"not a journal", std::string(100, 'x')},
        {"too many files",
         [&] {
             std::vector<SaveJournal::Entry> many(SaveJournal::kMaxFiles + 1, entry(tempA, "A"));
             return journal(many);
         }()},
        {"a size no save has",
         journal({SaveJournal::Entry{tempA, "A", SaveJournal::kMaxFileBytes + 1, crc}})},
        {"temporary is a link out of the folder", good, true},
        {"journal is a link out of the folder", good, false, true},
        {"temporary holds other bytes", journal({SaveJournal::Entry{tempA, "A", 3, crc}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(dir / "A", "old A");
        Put(dir / "B", "old B");
        Put(root / "outside", "outside");
        Put(dir / tempB, evil);
        if (c.linkTemp) {
            Put(root / "outside", evil);
            fs::create_symlink(root / "outside", dir / tempA);
        } else {
            Put(dir / tempA, evil);
        }
        if (c.journalIsLink) {
            Put(root / "outside", c.journal);
            fs::create_symlink(root / "outside", dir / SaveJournal::kFileName);
        } else {
            Put(dir / SaveJournal::kFileName, c.journal);
        }
        const std::string outsideBefore = Get(root / "outside");
        const SaveJournal::Recovery r = SaveJournal::Recover(dir, kOwnNames);
        EXPECT_TRUE(r.found);
        EXPECT_FALSE(r.problem.empty());
        EXPECT_TRUE(r.replaced.empty());
        EXPECT_EQ(State(), "old A|old B");
        EXPECT_EQ(Get(root / "outside"), outsideBefore);
        EXPECT_TRUE(fs::exists(root / "outside"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / SaveJournal::kFileName)));
        Start();  // the sweep takes what is left
        EXPECT_EQ(Names(), (std::vector<std::string>{".lock", "A", "B"}));
        EXPECT_EQ(Get(root / "outside"), outsideBefore);
    }
}

// The writer thread keeps a group whole: records handed over while it waits join it (newer
// bytes win), another group sharing a file takes it in, and all of it lands in one commit.
TEST_F(SaveJournalTest, TheWriterNeverSplitsAGroup) {
    SaveWriter writer;
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the writer thread until everything below is handed over.
    writer.Submit((dir / "C").string(), Bytes("first C"), [&entered, released](const auto&) {
        entered.set_value();
        released.wait();
    });
    entered.get_future().wait();
    std::vector<std::string> outcomes;
    std::mutex m;
    auto note = [&](std::string what) {
        return [&, what](const std::optional<std::string>& e) {
            std::lock_guard lock(m);
            outcomes.push_back(what + (e ? " failed" : " ok"));
        };
    };
    std::vector<SaveWriter::Record> group;
    group.push_back({(dir / "A").string(), Bytes("A1"), note("A1")});
    group.push_back({(dir / "B").string(), Bytes("B1"), note("B1")});
    writer.SubmitGroup(std::move(group));
    writer.Submit((dir / "A").string(), Bytes("A2"), note("A2"));
    std::vector<SaveWriter::Record> other;
    other.push_back({(dir / "B").string(), Bytes("B2"), note("B2")});
    other.push_back({(dir / "C").string(), Bytes("second C"), note("C2")});
    writer.SubmitGroup(std::move(other));
    release.set_value();
    writer.Flush();
    EXPECT_EQ(State(), "A2|B2");
    EXPECT_EQ(Get(dir / "C"), "second C");
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"A2 ok", "B2 ok", "C2 ok"}));
    const SaveWriter::Stats s = writer.stats();
    EXPECT_EQ(s.groups, 1u);  // A, B and C in one commit after the first C
    EXPECT_EQ(s.written, 4u);
    EXPECT_EQ(s.superseded, 2u);
    EXPECT_EQ(s.submitted, s.written + s.superseded);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
}

// Without a writer thread (the browser) a group is written when it closes, all of it at once;
// a group inside another joins it.
TEST_F(SaveJournalTest, AGroupWithoutAWriterLandsWhenItCloses) {
    ASSERT_EQ(SaveWriter::main(), nullptr);
    std::optional<std::string> outcome = "not run";
    {
        SaveGroup outer;
        {
            SaveGroup inner;
            ASSERT_EQ(SaveGroup::Open(), &outer);
            SaveGroup::Open()->Add((dir / "A").string(), Bytes("A1"), nullptr);
            EXPECT_TRUE(inner.Commit());
        }
        SaveGroup::Open()->Add((dir / "B").string(), Bytes("B1"),
                               [&](const auto& e) { outcome = e; });
        EXPECT_FALSE(fs::exists(dir / "A"));
    }
    EXPECT_EQ(SaveGroup::Open(), nullptr);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(State(), "A1|B1");
}

}  // namespace
}  // namespace mf::test

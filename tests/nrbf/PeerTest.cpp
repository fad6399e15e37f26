// Both directions against Mono's BinaryFormatter, run by the nrbf_peer test entry (which builds
// the peer and sets MF_NRBF_PEER); skipped in a plain run of test_nrbf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "tests/nrbf/Shapes.h"

namespace mf::nrbf {
namespace {

// The status is what pclose returned, or -1 if the command could not be started. The output holds
// stdout and stderr together.
struct Outcome {
    int status;
    std::string output;
};

// Runs the command through the shell and collects its output until the pipe closes. A line longer
// than the buffer arrives in pieces, which are simply appended.
Outcome run(const std::string& command) {
    Outcome r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    // pclose waits for the command and returns its wait status, which is 0 only when it ended
    // normally with exit code 0.
    r.status = pclose(p);
    return r;
}

std::string quote(const std::string& s) {
    return "'" + s + "'";
}

class Peer : public ::testing::Test {
protected:
    // Both variables are needed. GTEST_SKIP returns from SetUp, and the test body is then not run,
    // so the tests can rely on exe_ and dir_ being set.
    void SetUp() override {
        const char* exe = std::getenv("MF_NRBF_PEER");
        const char* dir = std::getenv("MF_NRBF_PEER_DIR");
        if (!exe || !dir) GTEST_SKIP() << "MF_NRBF_PEER not set (the nrbf_peer test sets it)";
        exe_ = exe;
        dir_ = dir;
    }
    std::string exe_, dir_;
};

TEST_F(Peer, MonoReadsOurStreamsAsTheSameValues) {
    std::filesystem::create_directories(dir_ + "/ours");
    for (const auto& shape : testing::shapeNames()) {
        std::string file = dir_ + "/ours/" + shape + ".bin";
        testing::writeFile(file, Writer().write(testing::makeShape(shape)));
        Outcome r = run("mono " + quote(exe_) + " read " + shape + " " + quote(file));
        EXPECT_EQ(r.status, 0) << r.output;
        // The whole output must match, so a warning on stderr fails the shape even when the exit
        // code is 0.
        EXPECT_EQ(r.output, shape + ": ok\n");
    }
}

TEST_F(Peer, MonoWritesTodayTheBytesWeWriteAndRead) {
    std::string out = dir_ + "/mono";
    std::filesystem::create_directories(out);
    Outcome r = run("mono " + quote(exe_) + " write " + quote(out));
    // One run of the peer writes all shapes, so without it there are no files to compare and the
    // test stops here.
    ASSERT_EQ(r.status, 0) << r.output;
    for (const auto& shape : testing::shapeNames()) {
        auto mono = testing::readFile(out + "/" + shape + ".bin");
        Graph want = testing::makeShape(shape);
        EXPECT_EQ(Writer().write(want), mono) << shape << ": our bytes differ from Mono's";
        Graph got = Reader().read(mono);
        EXPECT_TRUE(equivalent(want, got)) << shape;
        // This ties the golden files to what the installed Mono writes, so GoldenTest does not go
        // on passing against outdated bytes.
        EXPECT_EQ(mono, testing::readFile(testing::goldenPath(shape)))
            << shape
            << ": the golden file is stale; regenerate with `mono NrbfPeer.exe write "
               "tests/data/nrbf`";
    }
}

}  // namespace
}  // namespace mf::nrbf

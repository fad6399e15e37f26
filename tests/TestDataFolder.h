// Each test that saves gets a fresh data folder of its own under the build tree, named after the
// test, so nothing one test writes is seen by another.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "player/DataPersistent.h"

namespace mf {

// Empties (or makes) MF_BINARY_DIR/group/<the running test's name>, points the save files at it
// and returns it.
inline std::filesystem::path FreshTestDataFolder(const char* group) {
    const std::filesystem::path dir =
        std::filesystem::path(MF_BINARY_DIR) / group /
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DataPersistent::SetPersistentDataPath(dir.string());
    return dir;
}

}  // namespace mf

/*
 * Runs a test against a save folder of its own and returns process-wide player state to a known
 * start. The set-up makes the folder, points DataPersistent at it, and clears the injected write
 * fault, the installed catalog and the event listeners; the tear-down clears those three again,
 * drops the User instance and deletes the folder. The store is not made by the set-up: a test asks
 * NewStore for it, then calls Init on it.
 */
#pragma once

// A scratch save folder and a fresh player store for one test, plus an analytics recorder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "player/AtomicFile.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"

namespace mf::test {

struct RecordingAnalytics : IAnalytics {
    std::vector<std::string> calls;
    void earn_virtual_currency(ItemID item, int value, std::string_view location) override {
        calls.push_back("earn " + ToString(item) + " " + std::to_string(value) + " " +
                        std::string(location));
    }
    void spend_virtual_currency(ItemID item, int value, std::string_view location) override {
        calls.push_back("spend " + ToString(item) + " " + std::to_string(value) + " " +
                        std::string(location));
    }
    void UserProperty(std::string_view name, std::string_view value,
                      std::string_view location) override {
        calls.push_back("property " + std::string(name) + " " + std::string(value) + " " +
                        std::string(location));
    }
};

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once and the counter separates tests
        // within one, so process 4711 starts with mf_player_4711_0.
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_player_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        DataPersistent::SetPersistentDataPath(dir_.string());
        AtomicFile::SetFaultForTesting(std::nullopt);
        PlayerCatalog::Install(nullptr);
        GameEvent::ClearDelegates();
    }
    void TearDown() override {
        AtomicFile::SetFaultForTesting(std::nullopt);
        PlayerCatalog::Install(nullptr);
        GameEvent::ClearDelegates();
        // The instance was given the address of analytics_, which dies with the fixture.
        User::SetInstance(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // A fresh store as the one instance, with these default counters.
    User& NewStore(std::vector<ItemValue> defaults = {}) {
        User::SetInstance(std::make_unique<User>(std::move(defaults)));
        UserServices s;
        s.analytics = &analytics_;
        // A fixed moment makes names stamped with the time predictable.
        s.nowUnixSeconds = [] { return std::int64_t{1766400000}; };  // 2025-12-22T10:40:00Z
        User::Instance().SetServices(s);
        return User::Instance();
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        // The directory iterator promises no order; sorting lets tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path dir_;
    RecordingAnalytics analytics_;
};

}  // namespace mf::test

#pragma once

// A fresh data folder per test and a recording game host for the advertising manager.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "services/IAdsHost.h"

namespace mf::test {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_services_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        folder_ = std::make_unique<DataFolder>(dir_);
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    DataFolder& folder() { return *folder_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<DataFolder> folder_;
};

struct FakeAdsHost : IAdsHost {
    int level = 5;
    int cheatAds = 0;
    double time = 100;
    int pauses = 0, resumes = 0;
    std::vector<std::string> sounds;

    int PlayingLevel() const override { return level; }
    int CheatAds() const override { return cheatAds; }
    double GameTime() const override { return time; }
    void PauseForAd() override { ++pauses; }
    void ResumeAfterAd() override { ++resumes; }
    void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
};

}  // namespace mf::test

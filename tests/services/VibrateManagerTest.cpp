/*
 * Runs a vibration manager against a fake device that records each kind it is asked to play. A
 * request made before Init(true) is lost, not queued, and Init(false) silences the manager again.
 */
#include "services/VibrateManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace mf {
namespace {

struct RecordingDevice : IVibration {
    std::vector<Kind> played;
    void Vibrate(Kind kind) override { played.push_back(kind); }
};

TEST(VibrateManagerTest, TheSettingDecidesWhetherTheDeviceIsAsked) {
    RecordingDevice device;
    VibrateManager vibrate(device);
    vibrate.Haptic(IVibration::Kind::Light);  // off until the setting is read
    vibrate.Init(true);
    vibrate.Haptic(IVibration::Kind::Heavy);
    vibrate.Init(false);
    vibrate.Haptic(IVibration::Kind::Medium);
    EXPECT_EQ(device.played, std::vector<IVibration::Kind>{IVibration::Kind::Heavy});
}

}  // namespace
}  // namespace mf

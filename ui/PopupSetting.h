// The settings: switches for vibration, music and sound, each kept in the player store (which
// sets the volumes and the haptics), and the application's version.
#pragma once

#include <string>

#include "ui/Popup.h"

namespace mf {

class UiImage;
class UiText;
class UiToggle;
class User;

class PopupSetting : public Popup {
public:
    PopupSetting(User& user, std::string version) : user_(user), version_(std::move(version)) {}

    UiToggle *btnVibrate = nullptr, *btnMusic = nullptr, *btnSound = nullptr;
    UiImage *vibrateBG = nullptr, *musicBG = nullptr, *soundBG = nullptr;
    UiText* txtVersion = nullptr;

    void Build() override;
    void OnShow() override;

private:
    // Shows the stored setting on the switch and its icon, and binds the switch to `store`.
    void Bind(UiToggle* toggle, bool on, void (User::*store)(bool));
    User& user_;
    std::string version_;
};

}  // namespace mf

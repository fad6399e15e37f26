// A button of a notice: its label and what it does.
#pragma once

#include <functional>
#include <string>

namespace mf {

class UiButton;

struct ButtonContent {
    std::function<void()> action;
    std::string content;
};

class ButtonExtension {
public:
    // Drops the button's click handlers; with a content, labels the button with it and makes a
    // click run its action, without one labels it "OK"; shows the button.
    static void RegisterButtion(UiButton& button, const ButtonContent* content);
};

}  // namespace mf

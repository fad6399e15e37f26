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
    // Labels the button and makes a click run the action.
    static void RegisterButtion(UiButton& button, const ButtonContent& content);
};

}  // namespace mf

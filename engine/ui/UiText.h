// A text label with rich-text colour tags: "<color=#FFD633>+500</color> coins" draws the number
// in yellow. Lines break at "\n"; each line is aligned in the rect and the block is centred
// vertically.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiElement.h"

namespace mf {

class UiText : public UiElement {
public:
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    bool bold = true;
    bool outline = false;
    TextAlign align = TextAlign::Center;

    void DrawSelf(DrawList& list) override;

    // Splits one line into coloured runs; unknown tags are kept as text, <b> and </b> dropped.
    static std::vector<TextRun> ParseRichText(const std::string& line, Color base);
    // The text without tags (what a reader sees).
    static std::string PlainText(const std::string& text);
};

}  // namespace mf

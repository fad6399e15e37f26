// A text label with rich-text colour tags: "<color=#FFD633>+500</color> coins" draws the number
// in yellow, and link tags: "<link=\"https://...\">Privacy Policy</link>" marks the words a
// LinkOpener opens. Lines break at "\n"; each line is aligned in the rect and the block is
// centred vertically.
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
    // Shrinks each line that would be wider than the element until it fits.
    bool fitWidth = false;
    // Breaks each line that would be wider than the element at its blanks.
    bool wrap = false;

    void DrawSelf(DrawList& list) override;

    // A link of the text: its target and where its words are (line index, and the first and
    // one-past-last character of the line's plain text, counted in bytes).
    struct Link {
        std::string target;
        int line = 0;
        size_t begin = 0, end = 0;
    };

    // Splits one line into coloured runs; unknown tags are kept as text, <b>, </b> and the
    // link tags dropped.
    static std::vector<TextRun> ParseRichText(const std::string& line, Color base);
    // The links of a text, in order.
    static std::vector<Link> Links(const std::string& text);
    // The lines of the text (split at "\n").
    static std::vector<std::string> Lines(const std::string& text);
    // The text without tags (what a reader sees).
    static std::string PlainText(const std::string& text);
};

}  // namespace mf

/*
 * Splits label text into lines and coloured runs, and finds where links lie in the shown text.
 * DrawSelf parses each line on its own, so a colour left open ends with its line, whereas
 * PlainText parses the whole text in one go. Links repeats the tag rules of ParseRichText to count
 * shown bytes, so a change to the tags one of them drops must be made in the other too, or link
 * positions drift from the drawn text.
 */
#include "engine/ui/UiText.h"

#include <optional>

#include "engine/render/Color.h"

namespace mf {

std::vector<TextRun> UiText::ParseRichText(const std::string& s, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string cur;
    // Must run before the colour stack changes, or text already gathered would take the new
    // colour. For "<color=#FFD633>+500</color> coins" it stores "+500" in yellow, then " coins" in
    // the base colour.
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, stack.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() - 2);
                    // If the colour cannot be parsed, the tag falls through and is shown as text.
                    if (auto c = ParseColor(v)) {
                        flush();
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    // The base colour stays at the bottom because flush reads stack.back(); a
                    // stray closing tag is dropped without popping it.
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                } else if (tag == "b" || tag == "/b" || tag == "/link" ||
                           tag.rfind("link=", 0) == 0) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed tag gives up just its '<' here, so a tag further on is still
        // found: "a<c<b>x" becomes "a<cx".
        cur += s[i++];
    }
    flush();
    return runs;
}

std::vector<std::string> UiText::Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty text gives one empty line, and a trailing newline gives an empty last line.
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<UiText::Link> UiText::Links(const std::string& text) {
    std::vector<Link> links;
    const std::vector<std::string> lines = Lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& s = lines[n];
        // Walk the line as ParseRichText does, counting the characters that are shown.
        size_t shown = 0, i = 0;
        std::optional<Link> open;
        while (i < s.size()) {
            if (s[i] == '<') {
                size_t close = s.find('>', i);
                if (close != std::string::npos) {
                    std::string tag = s.substr(i + 1, close - i - 1);
                    // A colour tag parsed by itself yields no runs exactly when its colour is
                    // valid, so an invalid one is counted as shown text, as it is when drawn.
                    bool dropped = tag == "b" || tag == "/b" || tag == "/color" ||
                                   (tag.rfind("color=", 0) == 0 &&
                                    ParseRichText(s.substr(i, close - i + 1), Color()).empty());
                    if (tag.rfind("link=", 0) == 0) {
                        std::string v = tag.substr(5);
                        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\''))
                            v = v.substr(1, v.size() - 2);
                        // Both ends start at the current count, and end is set on closing: "See
                        // <link=a>here</link>" gives begin 4 and end 8.
                        open = Link{v, int(n), shown, shown};
                        i = close + 1;
                        continue;
                    }
                    if (tag == "/link") {
                        if (open) {
                            open->end = shown;
                            links.push_back(*open);
                            open.reset();
                        }
                        i = close + 1;
                        continue;
                    }
                    if (dropped) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            ++shown;
            ++i;
        }
        if (open) {  // an unclosed link reaches to the end of its line
            open->end = shown;
            links.push_back(*open);
        }
    }
    return links;
}

std::string UiText::PlainText(const std::string& text) {
    std::string out;
    for (const auto& r : ParseRichText(text, Color())) out += r.text;
    return out;
}

void UiText::DrawSelf(DrawList& list) {
    if (text.empty()) return;
    const std::vector<std::string> lines = Lines(text);
    const UiRect& r = localRect();
    float lineH = fontSize * 1.2f;
    // Centres the block by its line positions: three lines at size 20 are 24 apart, so the first
    // sits 24 above the rect's middle and the last 24 below.
    float y = r.y + r.h * 0.5f - lineH * float(lines.size() - 1) * 0.5f;
    float x = align == TextAlign::Left    ? r.x
              : align == TextAlign::Right ? r.x + r.w
                                          : r.x + r.w * 0.5f;
    for (const auto& line : lines) {
        auto runs = ParseRichText(line, color);
        // A line without runs draws nothing but still advances y, so blank lines stay as gaps.
        if (!runs.empty())
            list.Text({x, y}, fontSize, std::move(runs), align, bold, outline,
                      fitWidth || wrap ? r.w : 0.0f, wrap);
        y += lineH;
    }
}

}  // namespace mf

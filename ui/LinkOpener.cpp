#include "ui/LinkOpener.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/ui/UiText.h"
#include "services/IUrlOpener.h"
#include "services/LinkRules.h"

namespace mf {

namespace {
// The width of a shown character as a share of the font size: the game's logic has no glyph
// metrics, and the font's average is close to this, a little generous so that a finger on the
// last letter still counts.
constexpr float kCharWidth = 0.56f;
}  // namespace

LinkOpener::LinkOpener(IUrlOpener& opener, const LinkRules& rules, UiText& text)
    : opener_(opener), rules_(rules), text_(text) {
    raycastTarget = true;
    color = Color(0, 0, 0, 0);
}

std::optional<std::string> LinkOpener::LinkAt(Vec2 canvasPoint) const {
    const UiRect r = text_.CanvasRect();
    const std::vector<std::string> lines = UiText::Lines(text_.text);
    // The same layout as the text draws: lines 1.2 font sizes apart, centred as a block (in
    // canvas units: the popup may be drawn scaled).
    const float local = text_.localRect().h;
    const float scale = local > 0 ? r.h / local : 1.0f;
    const float fontSize = text_.fontSize * scale;
    const float lineH = fontSize * 1.2f;
    const float firstY = r.y + r.h * 0.5f - lineH * float(lines.size() - 1) * 0.5f;
    const int line = int(std::floor((canvasPoint.y - (firstY - lineH / 2)) / lineH));
    if (line < 0 || line >= int(lines.size())) return std::nullopt;
    const float shown = float(UiText::PlainText(lines[size_t(line)]).size());
    const float charW = fontSize * kCharWidth;
    const float lineW = shown * charW;
    const float left = text_.align == TextAlign::Left    ? r.x
                       : text_.align == TextAlign::Right ? r.x + r.w - lineW
                                                         : r.x + (r.w - lineW) / 2;
    for (const UiText::Link& l : UiText::Links(text_.text)) {
        if (l.line != line) continue;
        const float x0 = left + float(l.begin) * charW, x1 = left + float(l.end) * charW;
        if (canvasPoint.x >= x0 - charW / 2 && canvasPoint.x <= x1 + charW / 2) return l.target;
    }
    return std::nullopt;
}

void LinkOpener::OnPointerClick(Vec2 canvasPoint) {
    if (auto link = LinkAt(canvasPoint)) Open(*link);
}

bool LinkOpener::Open(const std::string& link) {
    std::string why;
    auto address = rules_.Check(link, &why);
    if (!address) {
        Log::Warn("link refused ({}): {}", why, link);
        return false;
    }
    if (!opener_.OpenUrl(*address)) {
        Log::Warn("the link could not be opened: {}", *address);
        return false;
    }
    Log::Info("link opened: {}", *address);
    return true;
}

bool LinkOpener::Click() {
    if (!CanClick()) return false;
    OnPointerClick(clickPoint);
    return UiButton::Click();
}

}  // namespace mf

#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {
constexpr float kMargin = 10, kGap = 6;
constexpr float kRowY = 8, kRowH = 48;  // the caption row
constexpr float kStripW = 7 * 30, kStripH = 34;
constexpr float kButtonH = kRowH;
constexpr float kMaxButtonW = 64, kColumnButtonH = 56;
// The bottom row stands above the advertisement banner's strip.
constexpr float kBottomGap = 50, kBuyH = 110, kPlayH = 104;

UiRect R(float x, float y, float w, float h) {
    return UiRect{x, y, w, h};
}

float BoardScale(const UiRect& area, float aspect) {
    if (area.w <= 0 || area.h <= 0) return 0;
    return std::min(area.w / aspect, area.h);
}

// Slots of width w in a run from x0 to x1 on row y, centred in the run.
void Run(std::vector<UiRect>& out, float x0, float x1, float y, float w, bool rightAligned) {
    int n = int(std::floor((x1 - x0 + kGap) / (w + kGap)));
    if (n <= 0) return;
    float used = float(n) * w + float(n - 1) * kGap;
    float x = rightAligned ? x1 - used : x0;
    for (int k = 0; k < n; ++k) out.push_back(R(x + float(k) * (w + kGap), y, w, kButtonH));
}
}  // namespace

bool HudLayout::Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

HudLayout::Result HudLayout::Compute(float W, int buttons, float aspect) {
    W = std::max(W, 300.0f);
    const float H = kCanvasHeight;
    Result r;
    // Caption row: coins at the left, the speed switch and settings at the right, the level
    // caption centred in the room between them.
    float goldW = std::clamp(std::floor(W * 0.3f), 120.0f, 170.0f);
    r.gold = R(kMargin, kRowY, goldW, kRowH);
    r.goldFont = std::clamp((goldW - 58) / 3.0f, 20.0f, 29.0f);
    r.settings = R(W - kMargin - kRowH, kRowY, kRowH, kRowH);
    // The battle speed switch beside settings: it stays in reach while the battle runs.
    r.speed = R(r.settings.x - kGap - kRowH, kRowY, kRowH, kRowH);
    float x0 = r.gold.x + r.gold.w + kGap, x1 = r.speed.x - kGap;
    float levelW = std::min(std::clamp(std::floor(W * 0.36f), 150.0f, 230.0f), x1 - x0);
    float mid = std::clamp(W / 2, x0 + levelW / 2, x1 - levelW / 2);
    r.level = R(mid - levelW / 2, kRowY, levelW, kRowH);
    r.levelFont = std::clamp(levelW / 6.5f, 20.0f, 29.0f);

    // Bottom row: melee buy at the left edge, Start in the middle, ranged buy at the right edge.
    float edge = std::round(W * 0.03f);
    float buyW = std::clamp(std::floor(W * 0.27f), 100.0f, 160.0f);
    float playW = std::clamp(std::floor(W * 0.33f), 120.0f, 210.0f);
    r.buyMelee = R(edge, H - kBottomGap - kBuyH, buyW, kBuyH);
    r.buyRange = R(W - edge - buyW, H - kBottomGap - kBuyH, buyW, kBuyH);
    r.play = R(W / 2 - playW / 2, H - kBottomGap - kPlayH, playW, kPlayH);
    const float bottomTop = std::min(r.buyMelee.y, r.play.y) - kGap;
    const float stripY = kRowY + kRowH + 4;

    // Rows: the strip's row has slots at both sides of the strip, each further row spans the
    // canvas. The fewest rows that hold every button, at the widest slots that still fit.
    Result rows = r;
    {
        bool done = false;
        for (int nRows = 1; nRows <= 6 && !done; ++nRows)
            for (float w = kMaxButtonW; w >= kMinButton && !done; w -= 4) {
                std::vector<UiRect> s;
                float sx = W / 2 - kStripW / 2 - kGap, ex = W / 2 + kStripW / 2 + kGap;
                Run(s, kMargin, sx, stripY, w, true);
                Run(s, ex, W - kMargin, stripY, w, false);
                for (int k = 1; k < nRows; ++k)
                    Run(s, kMargin, W - kMargin, stripY + float(k) * (kButtonH + kGap), w, false);
                if (int(s.size()) < buttons) continue;
                s.resize(size_t(buttons));
                rows.slots = s;
                float bandBottom = stripY + float(nRows) * (kButtonH + kGap);
                rows.strip =
                    R(W / 2 - kStripW / 2, stripY + (kButtonH - kStripH) / 2, kStripW, kStripH);
                rows.boardArea = R(kMargin, bandBottom, W - 2 * kMargin, bottomTop - bandBottom);
                done = true;
            }
    }
    // Columns: the strip under the caption row, the buttons down both sides of the board, as
    // wide as the board (as large as the height allows) leaves them.
    Result cols = r;
    cols.columns = true;
    {
        cols.strip = R(W / 2 - kStripW / 2, stripY, kStripW, kStripH);
        float top = stripY + kStripH + kGap;
        float boardW = (bottomTop - top) * aspect;
        float w = std::clamp(std::floor((W - boardW) / 2 - kMargin - kGap), kMinButton, 96.0f);
        const float h = kColumnButtonH;
        int perColumn = int(std::floor((bottomTop - top + kGap) / (h + kGap)));
        if (perColumn * 2 >= buttons) {
            for (int k = 0; k < buttons; ++k) {
                float x = k % 2 == 0 ? kMargin : W - kMargin - w;
                cols.slots.push_back(R(x, top + float(k / 2) * (h + kGap), w, h));
            }
            float side = kMargin + w + kGap;
            cols.boardArea = R(side, top, W - 2 * side, bottomTop - top);
        }
    }
    bool rowsOk = int(rows.slots.size()) >= buttons, colsOk = int(cols.slots.size()) >= buttons;
    if (colsOk &&
        (!rowsOk || BoardScale(cols.boardArea, aspect) > BoardScale(rows.boardArea, aspect) + 0.5f))
        return cols;
    return rows;
}

}  // namespace mf

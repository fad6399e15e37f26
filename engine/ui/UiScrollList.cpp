/*
 * Shows a long list through a small pool of cells. SetCount and the scroll calls clamp the offset
 * and then run Refresh, as does LateUpdate. Refresh grows the pool if needed, keeps cells whose
 * row is still in view, binds free cells to the uncovered rows, and then places or hides each one.
 * A cell that keeps its row is moved without calling bindCell.
 */
#include "engine/ui/UiScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace mf {

void UiScrollList::SetCount(int rows) {
    count_ = std::max(rows, 0);
    scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());
    // Forgetting the rows makes Refresh bind each visible row again, even if the count is
    // unchanged.
    for (auto& c : cells_) c.row = -1;
    Refresh();
}

float UiScrollList::MaxScroll() const {
    // No spacing follows the last row: 5 rows of 100 with spacing 10 make 540, so a list 300 high
    // scrolls up to 240.
    float content = float(count_) * (cellHeight + spacing) - spacing;
    return std::max(0.0f, content - size.y);
}

void UiScrollList::ScrollBy(float d) { ScrollTo(scroll_ + d); }

void UiScrollList::ScrollTo(float o) {
    scroll_ = std::clamp(o, 0.0f, MaxScroll());
    Refresh();
}

int UiScrollList::RowOfCell(const GameObject& cell) const {
    for (const auto& c : cells_)
        if (c.go == &cell) return c.row;
    return -1;
}

void UiScrollList::Refresh() {
    float pitch = cellHeight + spacing;
    int first = std::max(0, int(std::floor(scroll_ / pitch)));
    // The extra row covers partly hidden rows at both ends: height 300 and pitch 110 give 3 + 1 =
    // 4.
    int visible = int(std::ceil(size.y / pitch)) + 1;
    int last = std::min(count_, first + visible);
    int needed = std::max(0, last - first);
    while (int(cells_.size()) < needed && makeCell) {
        GameObject* go = makeCell(gameObject());
        if (!go) break;
        cells_.push_back({go, -1});
    }
    // Keep cells that still show a visible row; reuse the others.
    std::vector<bool> rowTaken(size_t(needed), false);
    for (auto& c : cells_) {
        if (c.row >= first && c.row < last && !rowTaken[size_t(c.row - first)])
            rowTaken[size_t(c.row - first)] = true;
        else
            c.row = -1;
    }
    size_t next = 0;
    for (int row = first; row < last; ++row) {
        if (rowTaken[size_t(row - first)]) continue;
        while (next < cells_.size() && cells_[next].row != -1) ++next;
        if (next >= cells_.size()) break;
        cells_[next].row = row;
        if (bindCell) bindCell(*cells_[next].go, row);
    }
    for (auto& c : cells_) {
        c.go->SetActive(c.row >= 0);
        if (c.row < 0) continue;
        if (auto* el = c.go->GetComponent<UiElement>()) {
            el->anchor = {0.5f, 0.0f};
            el->pivot = {0.5f, 0.0f};
            el->pos = {0, float(c.row) * pitch - scroll_};
            el->size = {size.x, cellHeight};
        }
    }
}

}  // namespace mf

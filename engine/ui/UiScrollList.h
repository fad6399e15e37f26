// A vertical list that shows many rows with a few pooled cells: only the rows in view have a
// cell, and cells scrolled out are bound again to the rows scrolling in.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/UiElement.h"

namespace mf {

class GameObject;

class UiScrollList : public UiElement {
public:
    UiScrollList() {
        clipChildren = true;
        raycastTarget = true;
    }

    float cellHeight = 100;
    float spacing = 10;
    // Makes one cell object under parent (called only while the pool is short of cells).
    std::function<GameObject*(GameObject& parent)> makeCell;
    // Fills a cell for a row.
    std::function<void(GameObject& cell, int row)> bindCell;

    void SetCount(int rows);
    int count() const { return count_; }
    void ScrollBy(float units);
    void ScrollTo(float offset);
    float scroll() const { return scroll_; }
    float MaxScroll() const;
    // Rebinds the cells for the current scroll (call after changing rows' data).
    void Refresh();
    size_t pooledCells() const { return cells_.size(); }
    int RowOfCell(const GameObject& cell) const;

    void LateUpdate() override { Refresh(); }

private:
    struct Cell {
        GameObject* go;
        int row;
    };
    std::vector<Cell> cells_;
    int count_ = 0;
    float scroll_ = 0;
};

}  // namespace mf

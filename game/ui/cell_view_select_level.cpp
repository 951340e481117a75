/*
 * Binds a row's tiles to consecutive entries of the level list.
 */
#include "ui/cell_view_select_level.h"

#include "ui/item_cell_view.h"

void CellViewSelectLevel::SetData(const std::vector<std::shared_ptr<DataSelectLevel>>& data,
                                  int startingIndex, const std::function<void(ItemCellView&)>& selected) {
    for (size_t i = 0; i < rowCellViews.size(); ++i) {
        ItemCellView* tile = rowCellViews[i].Get();
        if (!tile) continue;
        const int index = startingIndex + static_cast<int>(i);
        const bool inList = index >= 0 && index < static_cast<int>(data.size());
        // Tiles past the end are bound too, with null: with 10 entries and a start of 8, the third
        // tile gets index 10 and no entry.
        tile->SetData(index, inList ? data[static_cast<size_t>(index)] : nullptr, selected);
    }
}

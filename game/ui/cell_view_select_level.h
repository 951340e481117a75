#pragma once
// One row of the level select: its tiles, left to right.
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"
#include "ui/data_select_level.h"

class ItemCellView;

class CellViewSelectLevel : public engine::Component {
    ENGINE_COMPONENT(CellViewSelectLevel)
public:
    void Fields(engine::Archive& a) override { a.Field("rowCellViews", rowCellViews); }

    // Binds tile i to entry startingIndex + i (no entry past the end of the list).
    void SetData(const std::vector<std::shared_ptr<DataSelectLevel>>& data, int startingIndex,
                 const std::function<void(ItemCellView&)>& selected);

    const std::vector<engine::Ref<ItemCellView>>& Cells() const { return rowCellViews; }

private:
    std::vector<engine::Ref<ItemCellView>> rowCellViews;
};

#pragma once
// The level select: every level as a numbered tile in a scrolling grid of four to a row, made
// on the recycling list so that only the rows on view exist. Won levels and the frontier can be
// played; later ones are locked. The last level picked is remembered for the run.
#include <memory>
#include <vector>

#include "core/panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"
#include "engine/ui/recycling_list_view.h"
#include "level/level_manager.h"
#include "ui/data_select_level.h"

namespace engine::ui {
class Button;
}
class ItemCellView;

class SelectLevelPanel : public Panel, public engine::ui::ListDataSource {
    ENGINE_COMPONENT(SelectLevelPanel)
public:
    // The level last picked, spawned or won (−1: none yet); the level flow keeps it for the run.
    static int& lastLevelPicker() { return LevelManager::LastLevelPicker(); }

    void Fields(engine::Archive& a) override;

    // The list's questions, as its data source.
    int RowCount(engine::ui::RecyclingListView& list) override { return GetNumberOfCells(list); }
    float RowSize(engine::ui::RecyclingListView& list, int row) override {
        return GetCellViewSize(list, row);
    }
    void FillRow(engine::ui::RecyclingListView& list, engine::GameObject& row, int index) override {
        GetCellView(list, row, index);
    }
    int GetNumberOfCells(engine::ui::RecyclingListView& list) const;
    float GetCellViewSize(engine::ui::RecyclingListView& list, int dataIndex) const;
    void GetCellView(engine::ui::RecyclingListView& list, engine::GameObject& row, int dataIndex);

    // A fresh entry for every level, the list back at the top.
    void LoadData();
    void ButtonBack();
    // A tile was tapped: its entry becomes the one selected.
    void CellViewSelected(ItemCellView& cellView);

    engine::ui::RecyclingListView* Scroller() const { return scroller.Get(); }
    const std::vector<std::shared_ptr<DataSelectLevel>>& Data() const { return _data; }
    int NumberOfCellsPerRow() const { return numberOfCellsPerRow; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> buttonBack;
    engine::Ref<engine::ui::RecyclingListView> scroller;
    engine::Ref<engine::GameObject> cellViewPrefab;
    int numberOfCellsPerRow = 4;
    // A row's height in the list; the layout gives its own, larger than this default.
    float cellViewSize = 100;
    std::vector<std::shared_ptr<DataSelectLevel>> _data;
};

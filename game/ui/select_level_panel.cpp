/*
 * Builds one entry per level and serves them to a recycling list as rows of several tiles.
 * Enabling the panel replaces the entries and reloads the list, whose questions about row count,
 * row height and row content are answered from those entries. A tapped tile comes back to the
 * panel, which marks its entry selected and clears the others.
 */
#include "ui/select_level_panel.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "level/constants.h"
#include "level/resources_data.h"
#include "ui/cell_view_select_level.h"
#include "ui/home_panel.h"
#include "ui/item_cell_view.h"
#include "ui/panel_parts.h"

void SelectLevelPanel::Fields(engine::Archive& a) {
    Panel::Fields(a);
    a.Field("buttonBack", buttonBack);
    a.Field("scroller", scroller);
    a.Field("numberOfCellsPerRow", numberOfCellsPerRow);
    a.Field("cellViewPrefab", cellViewPrefab);
    a.Field("cellViewSize", cellViewSize);
    if (a.Loading() && !a.RefsOnly()) {
        // GetNumberOfCells divides by this number, so a zero must not get through a load.
        if (numberOfCellsPerRow < 1) a.Fail("numberOfCellsPerRow: expected 1 or more");
        if (!(cellViewSize > 0)) a.Fail("cellViewSize: expected a number above 0");
    }
}

void SelectLevelPanel::Awake() {
    // The source is set before the first opening, so the list has its rows the first time too.
    if (engine::ui::RecyclingListView* list = scroller.Get()) {
        list->SetDataSource(this);
        if (cellViewPrefab) list->rowTemplate = cellViewPrefab;
    }
    panel_parts::OnTap(buttonBack, [this] { ButtonBack(); });
}

void SelectLevelPanel::OnEnable() {
    LoadData();
}

void SelectLevelPanel::OnDestroy() {
    // The list points at this panel, so the link is cut before the panel goes, unless another
    // source has taken its place.
    if (engine::ui::RecyclingListView* list = scroller.Get(); list && list->DataSource() == this)
        list->SetDataSource(nullptr);
}

void SelectLevelPanel::LoadData() {
    // An old entry can outlive the swap below while someone shares it, so its callbacks are cut
    // first.
    for (const auto& entry : _data) {
        entry->selectedChanged = nullptr;
        entry->changedBy = nullptr;
    }
    ResourcesData* resources = panel_parts::Existing<ResourcesData>();
    const int levels = resources ? resources->MaxLevel() : Constants::MaximumLevel;
    std::vector<std::shared_ptr<DataSelectLevel>> fresh;
    fresh.reserve(static_cast<size_t>(std::max(levels, 0)));
    for (int i = 0; i < levels; ++i) fresh.push_back(std::make_shared<DataSelectLevel>(i));
    _data = std::move(fresh);
    if (engine::ui::RecyclingListView* list = scroller.Get()) list->ReloadData(true);
}

int SelectLevelPanel::GetNumberOfCells(engine::ui::RecyclingListView&) const {
    const int n = static_cast<int>(_data.size());
    // Rounds up so a part-filled last row counts: 10 levels at 4 per row give 13 / 4 = 3 rows, and
    // no levels give 0.
    return (n + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float SelectLevelPanel::GetCellViewSize(engine::ui::RecyclingListView&, int) const {
    return cellViewSize;
}

void SelectLevelPanel::GetCellView(engine::ui::RecyclingListView&, engine::GameObject& row, int dataIndex) {
    // Row 2 at 4 per row starts at entry 8 and is named "Cell 8 to 11"; the name is not shortened
    // for a part-filled last row.
    const int first = dataIndex * numberOfCellsPerRow;
    row.SetName("Cell " + std::to_string(first) + " to " + std::to_string(first + numberOfCellsPerRow - 1));
    if (auto* cells = row.GetComponent<CellViewSelectLevel>())
        cells->SetData(_data, first, [this](ItemCellView& tile) { CellViewSelected(tile); });
}

void SelectLevelPanel::CellViewSelected(ItemCellView& cellView) {
    // A copy: choosing may start a level, which hides this panel and could rebuild the list.
    const auto entries = _data;
    const int chosen = cellView.DataIndex();
    for (size_t i = 0; i < entries.size(); ++i) entries[i]->SetSelected(static_cast<int>(i) == chosen);
}

void SelectLevelPanel::ButtonBack() {
    panel_parts::Close(*this);
    if (UIManagerSystem* ui = UIManagerSystem::Instance()) ui->Show<HomePanel>({}, ShowType::KeepCurrent);
}

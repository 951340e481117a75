// The recycling list: 500 levels in rows of four make 125 rows, and only the rows on view (and
// one spare) ever exist, whether the list is dragged, thrown, or set; each row object shows the
// row it sits at; reloading asks the source again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RecyclingListView;
using ui_testing::UiRun;

constexpr int kLevels = 500;
constexpr int kPerRow = 4;

// Levels in rows of four, the way the level select lays them out: each row names its levels.
struct LevelRows : engine::ui::ListDataSource {
    int levels = kLevels;
    std::map<engine::ObjectId, int, bool (*)(engine::ObjectId, engine::ObjectId)> shownBy{
        [](engine::ObjectId a, engine::ObjectId b) {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }};
    std::set<engine::ObjectId, bool (*)(engine::ObjectId, engine::ObjectId)> everMade{
        [](engine::ObjectId a, engine::ObjectId b) {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }};
    int fills = 0;

    int RowCount(RecyclingListView&) override { return (levels + kPerRow - 1) / kPerRow; }
    void FillRow(RecyclingListView&, GameObject& row, int index) override {
        ++fills;
        shownBy[row.Id()] = index;
        everMade.insert(row.Id());
        row.SetName("Cell " + std::to_string(index * kPerRow) + " to " +
                    std::to_string(index * kPerRow + kPerRow - 1));
        auto& tiles = row.GetTransform().Children();
        for (size_t i = 0; i < tiles.size(); ++i) {
            const int level = index * kPerRow + int(i);
            tiles[i]->Owner().SetActive(level < levels);
            if (auto* t = tiles[i]->Owner().GetComponent<engine::ui::Text>())
                t->SetText(std::to_string(level + 1));
        }
    }
};

// The list fills 1000 × 1050 canvas units (10.5 rows of 100) at the canvas's bottom-left; each row
// is a grid of four tiles.
const std::string kLevelSelect = [] {
    std::string tiles;
    for (int i = 0; i < kPerRow; ++i)
        tiles +=
            std::string(i ? "," : "") + R"({"name": "Tile)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Text"}, {"type": "Button"}]})";
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [1000, 1050]}, {"type": "Image"},
            {"type": "RecyclingListView", "rowTemplate": "List/Row", "rowSize": 100}],
         "children": [{"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 100]},
                         {"type": "GridLayoutGroup", "cellSize": [240, 90], "spacing": [10, 0],
                          "constraint": 1, "constraintCount": 4}],
                       "children": [)" +
           tiles + "]}]}]}";
}();

struct LevelSelect : ::testing::Test {
    UiRun ui;
    RecyclingListView* list = nullptr;
    LevelRows rows;

    void SetUp() override {
        ui.Place(kLevelSelect);
        list = ui.Get<RecyclingListView>("List");
        list->SetDataSource(&rows);
        list->ReloadData();
    }

    // Every row on view has an object, at its place, showing it; nothing else exists but a spare.
    void ExpectOnlyTheVisibleRows(const std::string& when) {
        const auto [first, last] = list->VisibleRange();
        const float top = 1050 + list->ScrollPosition();  // the content's top, in canvas units
        for (int r = first; r <= last; ++r) {
            GameObject* row = list->RowObject(r);
            ASSERT_NE(row, nullptr) << when << ": row " << r;
            EXPECT_EQ(rows.shownBy[row->Id()], r) << when;
            const engine::Rect at = row->GetComponent<engine::ui::RectTransform>()->CanvasRect();
            EXPECT_NEAR(at.y + at.height, top - 100 * float(r), 1e-2f) << when << ": row " << r;
            EXPECT_EQ(row->Name(), "Cell " + std::to_string(r * 4) + " to " + std::to_string(r * 4 + 3));
        }
        const size_t onView = size_t(last - first + 1);
        EXPECT_LE(list->RowObjectCount(), onView + 1) << when;
        size_t rowObjects = 0;
        for (engine::Transform* t : ui.RectOf("List/Content")->GetTransform().Children())
            rowObjects += !t->Owner().Destroyed();
        EXPECT_LE(rowObjects, onView + 1) << when << ": the content holds no more than that";
    }
};

TEST_F(LevelSelect, FiveHundredLevelsAreOneHundredAndTwentyFiveRowsOfWhichAScreenfulExists) {
    EXPECT_EQ(list->RowCount(), 125);
    EXPECT_NEAR(list->ContentSize(), 12500, 1e-3f);
    EXPECT_EQ(list->VisibleRange(), (std::pair<int, int>{0, 10}));
    ExpectOnlyTheVisibleRows("at the top");
    EXPECT_EQ(rows.fills, 11);
    // The grid placed the four tiles of the first row across it.
    const engine::Rect tile3 = ui.RectOf("List/Content")
                                   ->GetTransform()
                                   .GetChild(0)
                                   ->Owner()
                                   .GetTransform()
                                   .GetChild(3)
                                   ->Owner()
                                   .GetComponent<engine::ui::RectTransform>()
                                   ->CanvasRect();
    EXPECT_NEAR(tile3.x, 750, 1e-3f);
    EXPECT_NEAR(tile3.width, 240, 1e-3f);
}

TEST_F(LevelSelect, ScrollingThroughEveryRowKeepsOnlyTheVisibleRowsAndOneSpare) {
    // 37 units at a time, so the view's edges fall everywhere within the rows.
    for (float at = 0; at <= list->MaxScroll() + 37; at += 37) {
        list->SetScrollPosition(at);
        ui.Frame();
        ExpectOnlyTheVisibleRows("at " + std::to_string(at));
        if (HasFailure()) return;
    }
    EXPECT_NEAR(list->ScrollPosition(), 12500 - 1050, 1e-3f) << "the last row ends at the view's bottom";
    EXPECT_EQ(list->VisibleRange().second, 124);
    // The last row holds levels 497–500 and nothing more.
    GameObject* last = list->RowObject(124);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetTransform().GetChild(3)->Owner().GetComponent<engine::ui::Text>()->GetText(), "500");
    EXPECT_LE(rows.everMade.size(), 12u) << "row objects were handed on, not made afresh";
    ui.Frame();  // the frame's end frees what was let go
    EXPECT_LE(ui.RectOf("List/Content")->GetTransform().ChildCount(), 12u);
}

TEST_F(LevelSelect, AThrownListCoastsOnRealTimeToAStopAtItsEnd) {
    ui->GetTime().timeScale = 0;  // a paused game: the menu still scrolls
    const Vec2 start{250, 700};
    ui.Down(start);
    for (int i = 1; i <= 5; ++i) ui.Move(start - Vec2{0, 40.0f * float(i)});  // 200 pixels up, quickly
    EXPECT_NEAR(list->ScrollPosition(), 400, 1e-3f) << "200 pixels are 400 canvas units";
    ui.Up(start - Vec2{0, 200});
    const float released = list->ScrollPosition();
    EXPECT_GT(list->Velocity(), 1000);
    ui.Frames(30);
    EXPECT_GT(list->ScrollPosition(), released + 100) << "it coasts on";
    ui.Frames(600);
    EXPECT_EQ(list->Velocity(), 0);
    const float rest = list->ScrollPosition();
    ui.Frames(10);
    EXPECT_EQ(list->ScrollPosition(), rest) << "and comes to rest";
    ExpectOnlyTheVisibleRows("after coasting");

    // Thrown down from the top, it stops against the top.
    list->SetScrollPosition(50);
    ui.Down(start);
    ui.Move(start + Vec2{0, 60});
    ui.Move(start + Vec2{0, 120});
    ui.Up(start + Vec2{0, 120});
    ui.Frames(5);
    EXPECT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(list->Velocity(), 0);
}

TEST_F(LevelSelect, ReloadingAsksTheSourceAgainAndMayKeepThePlace) {
    list->ScrollToRow(60);
    EXPECT_NEAR(list->ScrollPosition(), 6000, 1e-3f);
    rows.levels = 10;  // three rows, the last with two levels
    list->ReloadData(false);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->ScrollPosition(), 0) << "a list shorter than its view cannot scroll";
    EXPECT_EQ(list->VisibleRange(), (std::pair<int, int>{0, 2}));
    ExpectOnlyTheVisibleRows("three rows");
    GameObject* last = list->RowObject(2);
    EXPECT_TRUE(last->GetTransform().GetChild(1)->Owner().ActiveSelf());
    EXPECT_FALSE(last->GetTransform().GetChild(2)->Owner().ActiveSelf());

    rows.levels = 0;
    list->ReloadData();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->VisibleRange().first, list->VisibleRange().second + 1);
    EXPECT_LE(list->RowObjectCount(), 1u);

    list->SetDataSource(nullptr);
    list->ReloadData();
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(LevelSelect, RowsOutsideTheViewAreClippedForThePointerAndTheDrawing) {
    list->SetScrollPosition(30);  // the first row is 30 units above the view's top
    auto& drawn = ui.Frame();
    ASSERT_FALSE(drawn.clips.empty());
    ASSERT_TRUE(drawn.clips.front());
    const engine::Rect clip = *drawn.clips.front();
    EXPECT_NEAR(clip.y, (1920 - 1050) * 0.5f, 1e-3f);
    EXPECT_NEAR(clip.height, 1050 * 0.5f, 1e-3f);
    EXPECT_FALSE(drawn.clips.back()) << "the clip is lifted after the list";
    // A press just above the list, where row 0 still reaches, is not row 0's.
    GameObject* hit = engine::ui::EventSystem::Of(*ui.run).Raycast({100, (1920 - 1060) * 0.5f});
    EXPECT_EQ(hit, nullptr);
}

struct TallRows : engine::ui::ListDataSource {
    int RowCount(RecyclingListView&) override { return 20; }
    float RowSize(RecyclingListView&, int row) override { return row % 2 ? 300.0f : 100.0f; }
    void FillRow(RecyclingListView&, GameObject&, int) override {}
};

TEST_F(LevelSelect, RowsOfDifferentHeightsWithSpacingAndPadding) {
    TallRows tall;
    list->spacing = 10;
    list->paddingTop = 50;
    list->paddingBottom = 20;
    list->SetDataSource(&tall);
    list->ReloadData();
    // 50, then 100, 300, 100, 300 … with 10 between.
    EXPECT_NEAR(list->RowOffset(1), 160, 1e-3f);
    EXPECT_NEAR(list->RowOffset(2), 470, 1e-3f);
    EXPECT_NEAR(list->ContentSize(), 50 + 10 * 100 + 10 * 300 + 19 * 10 + 20, 1e-3f);
    list->SetScrollPosition(465);  // row 1 ends at 460, row 2 begins at 470
    EXPECT_EQ(list->VisibleRange().first, 2);
    list->SetScrollPosition(455);
    EXPECT_EQ(list->VisibleRange().first, 1);
}

// A screen that is its list's source, as the level select panel is.
struct ComponentRows : engine::Component, LevelRows {
    ENGINE_COMPONENT(ComponentRows)
};

TEST(UiList, ASourceThatIsDestroyedIsForgotten) {
    UiRun ui;
    ui.Place(kLevelSelect);
    auto* list = ui.Get<RecyclingListView>("List");
    GameObject* panel = ui->CreateObject("Panel");
    auto* source = panel->AddComponent<ComponentRows>();
    list->SetDataSource(source);
    list->ReloadData();
    EXPECT_EQ(list->RowCount(), 125);
    ui->DestroyImmediate(panel);
    EXPECT_EQ(list->DataSource(), nullptr);
    list->ReloadData();
    EXPECT_EQ(list->RowCount(), 0);
}

}  // namespace

// The level select over the booted game: which tiles can be played, the grid on the recycling
// list (500 levels, only the rows on view made), and what a tap on a tile does with and without
// hearts.
#include <gtest/gtest.h>

#include <string>

#include "data/saver_data.h"
#include "engine/ui/recycling_list_view.h"
#include "level/resources_data.h"
#include "popups_session.h"
#include "ui/bonus_life_popup.h"
#include "ui/cell_view_select_level.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/item_cell_view.h"
#include "ui/select_level_panel.h"

namespace {

using screens_testing::GameSession;
using screens_testing::Recorder;
using Look = ItemCellView::Look;

// Fixture over a booted game: a test sets saved progress, opens the panel, then finds a tile by
// its zero-based level and reads or taps it.
struct SelectLevel : ::testing::Test {
    GameSession game;

    // Progress, the last pick and the level count are set before this call where a test depends on
    // them. The short step lets frames run on the new panel before its tiles are looked up.
    SelectLevelPanel* Open() {
        SelectLevelPanel* panel = game.Ui()->Show<SelectLevelPanel>({}, ShowType::DissmissCurrent);
        EXPECT_NE(panel, nullptr);
        game.Step(0.1f);
        return panel;
    }
    // The tile showing a level, when its row is on view.
    static ItemCellView* Tile(SelectLevelPanel& panel, int level) {
        // Division gives the row and the remainder the cell in it: with four tiles to a row, level
        // 99 is cell 3 of row 24. A row off view may have no object, so tests scroll to it first.
        engine::GameObject* row = panel.Scroller()->RowObject(level / panel.NumberOfCellsPerRow());
        if (!row) return nullptr;
        auto* cells = row->GetComponent<CellViewSelectLevel>();
        return cells ? cells->Cells()[size_t(level % panel.NumberOfCellsPerRow())].Get() : nullptr;
    }
    // The text counts from one and is padded to three digits, so level 4 reads "005".
    static std::string Number(ItemCellView& tile) { return GameSession::TextOf(tile, "Container/Number"); }
    void TapTile(ItemCellView& tile) { game.Tap(tile, "Container"); }
};

TEST_F(SelectLevel, TilesArePlayedCurrentOrLockedByTheUnlockedLevelAndTheLastOnePicked) {
    struct Case {
        int unlocked, picked, level;
        Look look;
    };
    // Fields are unlocked, picked, level, look, and a pick of -1 means none. With 10 unlocked and
    // no pick, level 10 is Current; once 4 is picked, 4 takes that look and 10 turns Played, while
    // 11 is Locked either way.
    const Case cases[] = {
        {0, -1, 0, Look::Current},   {0, -1, 1, Look::Locked},   {10, -1, 9, Look::Played},
        {10, -1, 10, Look::Current}, {10, -1, 11, Look::Locked}, {10, 4, 4, Look::Current},
        {10, 4, 10, Look::Played},   {10, 4, 11, Look::Locked},  {10, 4, 3, Look::Played},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemCellView::LookFor(c.level, c.unlocked, c.picked), c.look)
            << "U " << c.unlocked << ", P " << c.picked << ", L " << c.level;

    // The same on screen: after level 5 was played with ten levels won.
    SaverData::SetLevelUnlocked(10);
    SelectLevelPanel::lastLevelPicker() = 4;
    SelectLevelPanel* panel = Open();
    // Levels 4, 10 and 11 sit in rows 1, 2 and 2, near enough to the top to be found without
    // scrolling.
    ItemCellView* five = Tile(*panel, 4);
    ItemCellView* eleven = Tile(*panel, 10);
    ItemCellView* twelve = Tile(*panel, 11);
    ASSERT_TRUE(five && eleven && twelve);
    EXPECT_EQ(five->Shown(), Look::Current);
    EXPECT_EQ(Number(*five), "005");
    EXPECT_TRUE(GameSession::Part(*five, "Container/Current")->ActiveSelf());
    EXPECT_EQ(eleven->Shown(), Look::Played);
    EXPECT_EQ(Number(*eleven), "011");
    EXPECT_EQ(twelve->Shown(), Look::Locked);
    EXPECT_EQ(Number(*twelve), "") << "a locked tile shows no number";
    EXPECT_TRUE(GameSession::Part(*twelve, "Container/Locked")->ActiveSelf());
    EXPECT_FALSE(GameSession::Part(*twelve, "Container/Played")->ActiveSelf());
}

TEST_F(SelectLevel, FiveHundredLevelsMakeRowsOnlyForWhatIsOnView) {
    // The registry counts the levels that ship; the whole game's 500 are only tiles here.
    ResourcesData::Instance()->SetMaxLevel(500);
    SaverData::SetLevelUnlocked(99);
    SelectLevelPanel* panel = Open();
    engine::ui::RecyclingListView* list = panel->Scroller();
    EXPECT_EQ(panel->Data().size(), 500u);
    // 500 levels at four to a row.
    EXPECT_EQ(list->RowCount(), 125);
    EXPECT_FLOAT_EQ(list->RowOffset(1) - list->RowOffset(0), 250) << "the layout's row height";

    list->ScrollToRow(99 / 4);
    game.Step(0.1f);
    // Both ends are inclusive, hence the +1 when the rows are counted below.
    const auto [first, last] = list->VisibleRange();
    EXPECT_LE(first, 24);
    EXPECT_GE(last, 24);
    EXPECT_LE(last - first + 1, 8) << "a screenful of rows";
    EXPECT_LE(list->RowObjectCount(), size_t(last - first + 1) + 1)
        << "the rows on view and at most one spare";
    engine::GameObject* row = list->RowObject(24);
    ASSERT_NE(row, nullptr);
    // The row is named by zero-based levels, so the tile numbered "100" belongs to "Cell 96 to
    // 99".
    EXPECT_EQ(row->Name(), "Cell 96 to 99");
    ItemCellView* hundred = Tile(*panel, 99);
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(Number(*hundred), "100");
    // Holds only while no other level is the last pick; otherwise the frontier tile would be
    // Played.
    EXPECT_EQ(hundred->Shown(), Look::Current);

    // The last row holds the last four levels, and nothing past them.
    list->ScrollToRow(124);
    game.Step(0.1f);
    ItemCellView* last500 = Tile(*panel, 499);
    ASSERT_NE(last500, nullptr);
    EXPECT_EQ(last500->Shown(), Look::Locked);
    EXPECT_EQ(list->RowObject(124)->Name(), "Cell 496 to 499");
}

TEST_F(SelectLevel, ALockedTileRefusesATapAndAPlayableOneStartsItsLevel) {
    SaverData::SetLevelUnlocked(5);
    SelectLevelPanel* panel = Open();
    Recorder<EventKey::StartNewLevel> started;
    // Level 7 is past the unlocked 5, and its row 1 is on view from the start.
    ItemCellView* locked = Tile(*panel, 7);
    ASSERT_NE(locked, nullptr);
    ASSERT_EQ(locked->Shown(), Look::Locked);
    // Cleared so that an advert line found later can only come from the taps below.
    game.logs.Clear();
    TapTile(*locked);
    EXPECT_TRUE(started.got.empty());
    EXPECT_EQ(SelectLevelPanel::lastLevelPicker(), -1);
    EXPECT_FALSE(game.logs.Contains("[admanager] full-screen advert asked for"));
    EXPECT_EQ(game.Open<SelectLevelPanel>(), panel) << "the panel stays";

    // The refused tap left the panel open, so the same pointer serves for a playable level.
    TapTile(*Tile(*panel, 2));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.got[0].Level, 2);
    EXPECT_EQ(SelectLevelPanel::lastLevelPicker(), 2);
    EXPECT_EQ(game.Open<SelectLevelPanel>(), nullptr) << "every panel hides for the level";
    EXPECT_TRUE(game.logs.Contains("[admanager] full-screen advert asked for"));
    EXPECT_EQ(SaverData::Scenary(), "Scenary_0") << "a first start puts the player in the first group";
}

TEST_F(SelectLevel, WithoutHeartsAPickOffersAHeartOrImmunityAndStillAsksForTheAdvert) {
    struct Case {
        const char* group;
        bool immune;
    };
    for (const Case& c : {Case{"Scenary_0", false}, Case{"Scenary_2", true}}) {
        SCOPED_TRACE(c.group);
        // The second pass must not find the popup and list the first one left open, or the checks
        // on which popup shows would mix the two.
        game.Ui()->HideAll();
        SaverData::SetScenary(c.group);
        SaverData::SetHeart(0);
        SaverData::SetLevelUnlocked(5);
        // The first pass leaves 3 here, which would let the check for 3 below pass without the
        // second tap recording anything.
        SelectLevelPanel::lastLevelPicker() = -1;
        SelectLevelPanel* panel = Open();
        // Made anew in each pass, so it holds only what that pass's tap sends.
        Recorder<EventKey::StartNewLevel> started;
        game.logs.Clear();
        TapTile(*Tile(*panel, 3));
        EXPECT_TRUE(started.got.empty());
        // The pick is remembered and the advert asked for, yet no level is placed while hearts are
        // at zero.
        EXPECT_EQ(game.Levels()->LevelGo(), nullptr);
        // The saved group decides the popup, and exactly one of the two may be open: the heart
        // offer for Scenary_0, immunity for Scenary_2.
        EXPECT_EQ(game.Open<BonusLifePopup>() != nullptr, !c.immune);
        EXPECT_EQ(game.Open<ImmuneLifePopup>() != nullptr, c.immune);
        EXPECT_EQ(game.Open<SelectLevelPanel>(), panel) << "the list stays behind the popup";
        EXPECT_EQ(SelectLevelPanel::lastLevelPicker(), 3);
        EXPECT_TRUE(game.logs.Contains("[admanager] full-screen advert asked for"));
    }
}

TEST_F(SelectLevel, BackBringsTheHomeScreen) {
    SelectLevelPanel* panel = Open();
    game.Tap(*panel, "Back");
    EXPECT_EQ(game.Open<SelectLevelPanel>(), nullptr);
    EXPECT_NE(game.Open<HomePanel>(), nullptr);
}

}  // namespace

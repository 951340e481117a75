// The gift bar through a played level: a first-time win fills it, the result screen's bar
// animates the change and hands out the gift, and an emptied list comes round again.
#include <gtest/gtest.h>

#include <string>

#include "engine/templates.h"
#include "level/item_gift_percent.h"
#include "level_flow_fixture.h"
#include "ui/immune_life_popup.h"

namespace {

struct GiftFlow : LevelFlowFixture {
    ItemGiftPercent* bar = nullptr;

    GiftFlow() {
        LevelGifts::Instance()->ControlIDNewReward(false);
        engine::OwnedTemplate stored = run->Templates().Parse(
            R"({"name": "GiftBar", "components": [{"type": "ItemGiftPercent"}]})", "gift bar");
        EXPECT_NE(stored, nullptr) << logs.Text();
        bar = run->Instantiate(*stored)->GetComponent<ItemGiftPercent>();
    }
};

// The fixture list holds the immunity alone, with steps 20, 25, then 30 for ever.
TEST_F(GiftFlow, AWinThatFillsTheBarHandsOutTheImmunityAndItComesRoundAgain) {
    SaverData::SetPercentGift(90);
    Play(0, true);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 100);
    EXPECT_FLOAT_EQ(bar->GiftData().From, 80);
    EXPECT_FLOAT_EQ(bar->GiftData().To, 100);

    // The result screen shows the bar where it was, then fills it.
    bar->UpdateReward();
    EXPECT_EQ(bar->GetView().percent, "80");
    EXPECT_EQ(bar->GetView().announce, "UNLIMITED HEARTS");
    bar->UpdateData();
    EXPECT_TRUE(UIManagerSystem::IsLock());
    run.Step(0.6f);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_NE(Open<ImmuneLifePopup>(), nullptr);
    EXPECT_EQ(SaverData::IndexGift(), 1);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 0);
    EXPECT_EQ(SaverData::GiftHaveNotGot(), std::vector<int>{0});

    // Nothing left on the list: the bar says so.
    run.Step(0.3f);
    EXPECT_TRUE(bar->GetView().announceFinishShown);

    // The next first-time win rebuilds the list, and the immunity is the gift again, at step 25.
    Play(1, true);
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 25);
    EXPECT_EQ(LevelGifts::Instance()->NumberGift(), 1);
    bar->UpdateReward();
    EXPECT_FALSE(bar->GetView().announceFinishShown);
    EXPECT_EQ(bar->GetView().percent, "0");
    bar->UpdateData();
    run.Step(0.6f);
    EXPECT_EQ(bar->GetView().percent, "25");
    EXPECT_EQ(SaverData::IndexGift(), 1);
}

TEST_F(GiftFlow, ReplayingAWonLevelLeavesTheBarAlone) {
    Play(0, true);
    bar->UpdateData();
    run.Step(0.6f);
    Play(0, true);  // already won
    EXPECT_FLOAT_EQ(SaverData::PercentGift(), 20);
    // The change already shown is not shown again.
    bar->UpdateData();
    run.Step(0.6f);
    EXPECT_EQ(bar->GetView().percent, "20");
    EXPECT_EQ(SaverData::IndexGift(), 0);
}

}  // namespace

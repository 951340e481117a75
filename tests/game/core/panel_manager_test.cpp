// The panel manager over the game's own panel templates: the stack and its show types, the
// error lines, and the screen flow around the start and end of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "services/admanager.h"
#include "test_runtime.h"
#include "ui/announce_popup.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/ingame_panel.h"
#include "ui/rate_me.h"
#include "ui/result_panel.h"
#include "ui/setting_popup.h"
#include "ui/shop_panel.h"
#include "ui/ui_manager_system.h"

namespace {

// A panel class with no stored template.
class NoTemplatePanel : public Panel {
    // The manager looks a template up by this name, so it turns up in the path of the expected
    // error line.
    ENGINE_COMPONENT(NoTemplatePanel)
};

// Shares HomePanel's name but not its class, so the home template holds no component of it.
class NotTheHomePanel : public Panel {
    ENGINE_COMPONENT_NAMED(NotTheHomePanel, "HomePanel")
};

// These settings live outside the run and would leak from one test to the next: the dispatcher
// with its listeners, the log switches, the input lock and the source of the level's goal. It is
// called before and after each test.
void ResetShared() {
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    Morvo::Logs::Settings() = {};
    UIManagerSystem::SetIsLock(false);
    ScreenFlow::SetConditionSource(nullptr);
}

struct PanelManagerTest : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    UIManagerSystem* ui = nullptr;

    // The order matters. ResetShared disposes of the dispatcher, and listeners registered before
    // that would be lost, so the manager is made last, after the save data is loaded.
    PanelManagerTest() {
        ResetShared();
        // The sound and advert stand-ins only report through the diagnostic log.
        Morvo::Logs::Settings().LogEnable = true;
        SaverData::LoadAll();
        ui = UIManagerSystem::Instance();
    }
    ~PanelManagerTest() override { ResetShared(); }

    // A panel that was never made counts as closed, and so does one whose parent is inactive.
    static bool Open(const Panel* p) { return p && p->GetGameObject().ActiveInHierarchy(); }
    // The panel at the back comes first and the one in front last; the expected lists below are
    // written in that order.
    std::vector<Panel*> Stack() const { return ui->ActivingPanels(); }
    // The level number comes from the save data, so a test that cares which level ended calls
    // SaverData::SetLevel first.
    void EndLevel(bool isWin, bool ignoreForStory = false, int reward = 0) {
        Morvo::EventDispatcher::Instance()->Dispatch(
            EventKey::EndGame{SaverData::LevelUnlocked(), isWin, ignoreForStory, reward});
    }
};

TEST_F(PanelManagerTest, ManagerIsMadeOnceAndSurvivesSceneLoads) {
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetGameObject().Name(), "UIManagerSystem");
    EXPECT_TRUE(ui->GetGameObject().KeptAlive());
    EXPECT_EQ(UIManagerSystem::Instance(), ui);

    // A second manager added by hand gives way at once: its whole object is destroyed, not just
    // the component, and the first one remains the instance.
    engine::GameObject* second = run->CreateObject("Second");
    second->AddComponent<UIManagerSystem>();
    EXPECT_TRUE(second->Destroyed());
    EXPECT_EQ(UIManagerSystem::Instance(), ui);
}

// The first request makes the panel from its template. Later requests, including Show, return that
// same object, so state kept in a panel survives being hidden and shown.
TEST_F(PanelManagerTest, PanelsAreMadeOnceUnderTheManager) {
    HomePanel* home = ui->GetPanel<HomePanel>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetTransform().Parent(), &ui->GetTransform());
    EXPECT_EQ(ui->GetPanel<HomePanel>(), home);
    EXPECT_EQ(ui->Show<HomePanel>(), home);
}

// Both panels are open and on the stack. Hiding the shop removes only the last entry and leaves
// home as it was.
TEST_F(PanelManagerTest, KeepCurrentLeavesHomeOpenBehindTheShop) {
    HomePanel* home = ui->Show<HomePanel>();
    ShopPanel* shop = ui->Show<ShopPanel>({}, ShowType::KeepCurrent);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Open(home));
    EXPECT_TRUE(Open(shop));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home, shop}));

    ui->Hide<ShopPanel>();
    EXPECT_FALSE(Open(shop));
    EXPECT_TRUE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home}));
}

TEST_F(PanelManagerTest, HidingTheFrontPanelShowsThePanelBehindAgain) {
    // A popup's entrance is what shows that Show ran: its body starts from 1.2 again.
    SettingPopup* setting = ui->Show<SettingPopup>();
    ASSERT_NE(setting, nullptr);
    engine::Transform* body = setting->GetGameObject().GetTransform().Find("MainPanel");
    engine::Transform* dim = setting->GetGameObject().GetTransform().Find("BackGround");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(dim, nullptr);
    auto* backGround = dim->Owner().GetComponent<engine::ui::Image>();
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.2f);
    EXPECT_EQ(backGround->Color(), engine::Color::Clear());
    // One second is enough for the entrance to finish: the body shrinks from 1.2 to 1 and the
    // clear background becomes black at 0.7 opacity.
    run.Step(1);
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(backGround->Color().a, 0.7f);
    EXPECT_FLOAT_EQ(backGround->Color().r, 0.0f);

    // RateMe opens without closing the settings popup, so its return to 1.2 after the hide is not
    // caused by switching the object on: the manager ran its show again.
    ui->Show<RateMe>({}, ShowType::KeepCurrent);
    ui->Hide<RateMe>();
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(backGround->Color().a, 0.0f);
    run.Step(1);
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.0f);
}

// Home is switched off but keeps its place on the stack, which is how the manager knows what to
// bring back when the shop goes.
TEST_F(PanelManagerTest, PauseCurrentHidesTheFrontPanelUntilTheNewOneGoes) {
    HomePanel* home = ui->Show<HomePanel>();
    ShopPanel* shop = ui->Show<ShopPanel>({}, ShowType::PauseCurrent);
    EXPECT_FALSE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home, shop}));

    ui->Hide<ShopPanel>();
    EXPECT_TRUE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home}));
}

// Unlike a paused panel, a dismissed one leaves the stack, so hiding the shop brings nothing back
// and the stack ends up empty.
TEST_F(PanelManagerTest, DissmissCurrentTakesTheFrontPanelOffTheStack) {
    HomePanel* home = ui->Show<HomePanel>();
    ShopPanel* shop = ui->Show<ShopPanel>({}, ShowType::DissmissCurrent);
    EXPECT_FALSE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{shop}));

    ui->Hide<ShopPanel>();
    EXPECT_FALSE(Open(home));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(PanelManagerTest, ShowingAnOpenPanelRunsItsShowWithoutStackingItTwice) {
    HomePanel* home = ui->Show<HomePanel>();
    SettingPopup* setting = ui->Show<SettingPopup>({}, ShowType::KeepCurrent);
    engine::Transform* body = setting->GetGameObject().GetTransform().Find("MainPanel");
    // The entrance has to be finished first; otherwise a scale of 1.2 below could be left over
    // from the first show. The step at the end of the loop does the same for the next type.
    run.Step(1);
    ASSERT_FLOAT_EQ(body->LocalScale().x, 1.0f);

    // Even the types that hide or dismiss the front panel must not do so when that panel is the
    // one being shown: the stack stays home, setting for all three.
    for (ShowType type : {ShowType::DissmissCurrent, ShowType::PauseCurrent, ShowType::KeepCurrent}) {
        EXPECT_EQ(ui->Show<SettingPopup>({}, type), setting);
        EXPECT_FLOAT_EQ(body->LocalScale().x, 1.2f) << static_cast<int>(type);
        EXPECT_EQ(Stack(), (std::vector<Panel*>{home, setting})) << static_cast<int>(type);
        EXPECT_TRUE(Open(home));
        run.Step(1);
    }
}

TEST_F(PanelManagerTest, DuplicateShowsASecondCopyThatHidingOnlySwitchesOff) {
    SettingPopup* first = ui->Show<SettingPopup>();
    SettingPopup* copy = ui->Show<SettingPopup>({}, ShowType::Duplicate);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->GetTransform().Parent(), &ui->GetTransform());
    EXPECT_TRUE(Open(first));
    EXPECT_TRUE(Open(copy));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{first, copy}));
    EXPECT_FALSE(copy->Duplicated());

    // The call names only the class, and it is the copy in front that closes while the first popup
    // stays open.
    ui->Hide<SettingPopup>();
    // The step gives a pending destruction time to happen, so the check that the copy still exists
    // means something.
    run.Step(0.1f);
    EXPECT_FALSE(copy->GetGameObject().Destroyed());
    EXPECT_FALSE(Open(copy));
    EXPECT_TRUE(Open(first));
    // The copy is not one of the panels the manager looks up by class.
    EXPECT_EQ(ui->GetPanel<SettingPopup>(), first);
}

// Hide works only on the panel in front. RateMe lies under the settings popup, so the request is
// refused with an error line and both stay open.
TEST_F(PanelManagerTest, HidingAPanelThatIsNotInFrontLogsAndChangesNothing) {
    RateMe* rate = ui->Show<RateMe>();
    SettingPopup* setting = ui->Show<SettingPopup>({}, ShowType::KeepCurrent);
    logs.Clear();

    ui->Hide<RateMe>();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[Menu] RateMe is not in current activing!"))
        << logs.Text();
    EXPECT_TRUE(Open(rate));
    EXPECT_TRUE(Open(setting));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{rate, setting}));

    // With nothing open there is nothing to complain about.
    ui->HideAll();
    logs.Clear();
    ui->Hide<RateMe>();
    EXPECT_FALSE(logs.Contains("[Menu]"));
}

TEST_F(PanelManagerTest, HideAllClosesEveryOpenPanel) {
    HomePanel* home = ui->Show<HomePanel>();
    ShopPanel* shop = ui->Show<ShopPanel>({}, ShowType::KeepCurrent);
    RateMe* rate = ui->Show<RateMe>({}, ShowType::KeepCurrent);
    ASSERT_EQ(Stack().size(), 3u);

    ui->HideAll();
    EXPECT_FALSE(Open(home));
    EXPECT_FALSE(Open(shop));
    EXPECT_FALSE(Open(rate));
    EXPECT_TRUE(Stack().empty());
    // The manager's own answer has to agree with the emptied stack as well as with the objects
    // being switched off.
    EXPECT_FALSE(ui->Activing(home));
}

// Back needs no class name: it closes whatever is in front and reopens the paused panel behind it,
// just as Hide does. On an empty stack it returns without effect.
TEST_F(PanelManagerTest, BackClosesTheFrontPanelAndBringsBackTheOneBehind) {
    ui->Back();  // nothing open: nothing happens
    HomePanel* home = ui->Show<HomePanel>();
    ShopPanel* shop = ui->Show<ShopPanel>({}, ShowType::PauseCurrent);
    ui->Back();
    EXPECT_FALSE(Open(shop));
    EXPECT_TRUE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home}));
}

TEST_F(PanelManagerTest, MissingTemplateOrComponentLogsAndGivesNothing) {
    HomePanel* home = ui->Show<HomePanel>();
    // DissmissCurrent is the telling choice here: had the manager dismissed the front panel before
    // it knew the new one could be made, home would be closed.
    EXPECT_EQ(ui->Show<NoTemplatePanel>({}, ShowType::DissmissCurrent), nullptr);
    EXPECT_TRUE(logs.Contains(
        engine::LogLevel::Error,
        "[Menu] Can't find prefab at path Resources/Prefabs/UI/NoTemplatePanel/NoTemplatePanel"))
        << logs.Text();
    // The failed show left the stack alone.
    EXPECT_TRUE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{home}));

    // The manager's HomePanel is found by its name only when its class matches as well.
    UIManagerSystem::Instance()->HideAll();
    logs.Clear();
    // The home template does exist, so the lookup can get as far as making a copy before it finds
    // the wrong class. The count shows that none is left under the manager.
    const size_t children = ui->GetTransform().ChildCount();
    EXPECT_EQ(ui->GetPanel<NotTheHomePanel>(), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[Menu] HomePanel is not assign")) << logs.Text();
    // Destruction is completed at the end of a frame, so one is stepped before the children are
    // counted again.
    run.Step(0.02f);
    EXPECT_EQ(ui->GetTransform().ChildCount(), children);
}

// ---- the screen flow ------------------------------------------------------------------------

TEST_F(PanelManagerTest, StartingALevelShowsTheHudInPlaceOfHome) {
    HomePanel* home = ui->Show<HomePanel>();
    // The event alone switches the screens; no Show is called for the HUD. Home leaves the stack
    // instead of waiting behind it.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{7});
    IngamePanel* ingame = ui->GetPanel<IngamePanel>();
    ASSERT_NE(ingame, nullptr);
    EXPECT_EQ(ingame->Level(), 7);
    EXPECT_TRUE(Open(ingame));
    EXPECT_FALSE(Open(home));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{ingame}));
}

TEST_F(PanelManagerTest, ALostLevelLocksInputAndShowsTheResultAfterTheDelayInRealTime) {
    // The advert component has to be in the scene for its request to show up in the log, which is
    // counted at the end.
    engine::GameObject* adsObject = run->CreateObject("admanager");
    adsObject->AddComponent<admanager>();
    SaverData::SetLevel(4);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{4});
    IngamePanel* ingame = ui->GetPanel<IngamePanel>();
    // The level's end often comes with the game stopped; the delay must not wait for it.
    engine::SetTimeScale(0);
    logs.Clear();

    EndLevel(false);
    // The lock is set as soon as the level ends, before the delay, so the player cannot act in the
    // gap. It is still on once the result is shown.
    EXPECT_TRUE(UIManagerSystem::IsLock());
    // The delay is bracketed: at 0.7 s the HUD is still open and no sound has played; at 0.8 s the
    // result has replaced it.
    run.Step(0.7f);
    EXPECT_TRUE(Open(ingame));
    EXPECT_FALSE(logs.Contains("[SoundManager]"));

    run.Step(0.1f);
    ResultPanel* result = ui->GetPanel<ResultPanel>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Open(result));
    EXPECT_FALSE(Open(ingame));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{result}));
    EXPECT_FALSE(result->LastResult());
    EXPECT_FALSE(result->IgnoreForStory());
    EXPECT_EQ(result->Reward(), 0);
    EXPECT_EQ(logs.Count("[SoundManager] Play levelFail"), 1u) << logs.Text();
    EXPECT_EQ(logs.Count("[admanager] full-screen advert asked for"), 1u) << logs.Text();
    EXPECT_TRUE(UIManagerSystem::IsLock());
}

TEST_F(PanelManagerTest, WinStingerDependsOnTheLevelsGoal) {
    struct Case {
        bool hasSource;
        Condition condition;
        const char* clip;
    };
    // The opening bracket after the clip name matters: without it "levelPass" would also match
    // "levelPassPrincess". The first row covers a level with no source for its goal, which gets
    // the plain stinger even though the row says Princess.
    const Case cases[] = {
        {false, Condition::Princess, "[SoundManager] Play levelPass ("},
        {true, Condition::Princess, "[SoundManager] Play levelPassPrincess ("},
        {true, Condition::Enemy, "[SoundManager] Play levelPass ("},
    };
    SaverData::SetLevel(5);
    for (const Case& c : cases) {
        // The lambda copies the case, so the source stays valid after the loop moves on. It is
        // wrapped explicitly because a bare lambda and nullptr share no common type in a
        // conditional expression.
        ScreenFlow::SetConditionSource(c.hasSource ? ScreenFlow::ConditionSource([c] { return c.condition; })
                                                   : nullptr);
        // Each round starts with an empty log, so the count of 1 cannot include the stinger of the
        // round before.
        logs.Clear();
        EndLevel(true, false, 50);
        run.Step(0.8f);
        // The coins of the first result ring as they land in the counter; only stingers count here.
        EXPECT_EQ(logs.Count("[SoundManager] Play level"), 1u) << logs.Text();
        EXPECT_TRUE(logs.Contains(c.clip)) << c.clip << "\n" << logs.Text();
        ResultPanel* result = ui->GetPanel<ResultPanel>();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->LastResult());
        EXPECT_EQ(result->Reward(), 50);
    }
}

TEST_F(PanelManagerTest, AWinOnTheStoryLevelShowsNoResult) {
    // A story scene waiting for its cue.
    int cues = 0;
    // The delegate is kept in a variable because the same one is removed further down. Its being
    // registered is what holds back the ordinary result; the win does not send the cue itself, so
    // the counter stays 0 to the end.
    Delegate<void(const EventKey::Story&)> story{[&](const EventKey::Story&) { ++cues; }};
    Morvo::EventDispatcher::Instance()->AddListener<EventKey::Story>(story);
    SaverData::SetLevel(1);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{1});
    IngamePanel* ingame = ui->GetPanel<IngamePanel>();
    logs.Clear();

    EndLevel(true, false, 50);
    // All this is checked without stepping: on the story level the HUD closes, the lock is lifted
    // and the stinger plays at once, with no delay.
    EXPECT_FALSE(Open(ingame));
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_EQ(logs.Count("[SoundManager] Play levelPass ("), 1u) << logs.Text();
    // Two seconds is well past the result's usual delay of under 0.8 s, so a result that was
    // merely late would be caught.
    run.Step(2);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(logs.Contains("[Menu]")) << logs.Text();

    // The story ends with a result of its own, which is shown.
    EndLevel(true, true, 50);
    run.Step(0.8f);
    ResultPanel* result = ui->GetPanel<ResultPanel>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Open(result));
    EXPECT_TRUE(result->IgnoreForStory());

    // A loss on that level is an ordinary result too.
    ui->HideAll();
    EndLevel(false);
    run.Step(0.8f);
    EXPECT_TRUE(Open(result));
    EXPECT_FALSE(result->LastResult());

    // With no story scene to take over, a win there is an ordinary result as well.
    Morvo::EventDispatcher::Instance()->RemoveListener<EventKey::Story>(story);
    // The screen is cleared first, so that finding the result open can only be the work of the win
    // that follows.
    ui->HideAll();
    EndLevel(true, false, 50);
    run.Step(0.8f);
    EXPECT_TRUE(Open(result));
    EXPECT_TRUE(result->LastResult());
    EXPECT_EQ(cues, 0);
}

TEST_F(PanelManagerTest, ResultHidesTheGiftAnnouncementInFront) {
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{3});
    int finished = 0;
    // The tuple holds the main id, the skin id and whether it is for the hero, as the three checks
    // below read it back.
    ui->ShowAnnounceGift(std::tuple{2, 5, false}, [&] { ++finished; });
    AnnouncePopup* announce = ui->GetPanel<AnnouncePopup>();
    ASSERT_NE(announce, nullptr);
    EXPECT_EQ(announce->IdMain(), 2);
    EXPECT_EQ(announce->IdSkin(), 5);
    EXPECT_FALSE(announce->IsHero());
    EXPECT_TRUE(Open(ui->GetPanel<IngamePanel>()));  // shown over the HUD, not in its place

    SaverData::SetLevel(3);
    EndLevel(false);
    run.Step(0.8f);
    EXPECT_FALSE(Open(announce));
    // The result does more than cover the popup: closing it runs its callback, and exactly once.
    // Whoever waits for the announcement is not left hanging when a level ends.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Stack(), (std::vector<Panel*>{ui->GetPanel<ResultPanel>()}));
}

TEST_F(PanelManagerTest, PopupsOfTheFlowOpenOverTheCurrentScreen) {
    ResultPanel* result = ui->Show<ResultPanel>();
    // The lock is set by hand so that its release can be seen: ShowImmune has to free the input,
    // or the popup could not be used.
    UIManagerSystem::SetIsLock(true);

    ui->ShowImmune(true);
    auto* immune = ui->GetPanel<ImmuneLifePopup>();
    ASSERT_NE(immune, nullptr);
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_TRUE(immune->IsFollowIndia);
    EXPECT_TRUE(Open(result));
    ui->Hide<ImmuneLifePopup>();
    // The popup is reused, so the flag must be written on each show; otherwise the true from the
    // first call would remain.
    ui->ShowImmune(false);
    EXPECT_FALSE(immune->IsFollowIndia);
    ui->Hide<ImmuneLifePopup>();

    ui->ShowRateMe();
    // The result stays open on the stack beneath RateMe, so there is a screen to return to when
    // the popup closes.
    EXPECT_EQ(Stack(), (std::vector<Panel*>{result, ui->GetPanel<RateMe>()}));
    EXPECT_TRUE(Open(result));
}

}  // namespace

// The event dispatcher: listener identity, call order, changes made during a dispatch, its
// debug lines, and the listener components.
#include "core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/even_disable_listener.h"
#include "core/event_destroy_listener.h"
#include "core/event_key.h"
#include "core_fixture.h"

using Morvo::EventDispatcher;

namespace {

// What the handlers did, in call order. It lives longer than a test, so the fixture empties it.
std::vector<std::string> calls;

// The handlers differ in signature on purpose: payload by const reference, by value, no payload,
// and a const method. Each writes the receiver's name first, so a line tells both who was called
// and how.
struct Listener {
    std::string name;
    void OnStart(const EventKey::StartNewLevel& e) {
        calls.push_back(name + ":start " + std::to_string(e.Level));
    }
    void OnStartPlain() { calls.push_back(name + ":plain"); }
    void OnEnd(EventKey::EndGame e) {
        calls.push_back(name + ":end " + std::to_string(e.Level) + (e.isWin ? " win" : " lose") +
                        (e.IgnoreForStory ? " story" : "") + " " + std::to_string(e.Reward));
    }
    void OnStartConst(const EventKey::StartNewLevel&) const { calls.push_back(name + ":const"); }
};

void FreeStart(const EventKey::StartNewLevel& e) {
    calls.push_back("free " + std::to_string(e.Level));
}

// The dispatcher is looked up on each call and no reference is kept, because a test may dispose of
// the current one in between.
EventDispatcher& Events() {
    return *EventDispatcher::Instance();
}

// The base fixture has already replaced the dispatcher, so a test begins with no listeners left
// over from the one before and an empty call log.
struct Dispatcher : CoreFixture {
    Dispatcher() { calls.clear(); }
};

// The second registration is dropped, not stacked: one call and a count of 1. Code that registers
// twice therefore still needs only one removal.
TEST_F(Dispatcher, SameReceiverAndMethodTwiceIsOneListener) {
    Listener a{"a"};
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{4});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 4"}));
    EXPECT_EQ(Events().ListenerCount<EventKey::StartNewLevel>(), 1u);
}

// Which pairs count as different listeners: every one of these registers two entries.
TEST_F(Dispatcher, DifferentReceiverOrMethodAreDifferentListeners) {
    Listener a{"a"}, b{"b"};
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);       // other receiver
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStartPlain);  // without the payload
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStartConst);  // a const method
    Events().AddListener<EventKey::StartNewLevel>(&FreeStart);                   // a free function
    Events().AddListener<EventKey::EndGame>(&a, &Listener::OnEnd);               // other key
    // Five listeners answer in the order they were added. The EndGame listener stays silent, as it
    // sits under another key.
    Events().Dispatch(EventKey::StartNewLevel{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 2", "b:start 2", "a:plain", "a:const", "free 2"}));
    calls.clear();
    // The fields are level, win, ignore for story and reward, in that order.
    Events().Dispatch(EventKey::EndGame{7, true, true, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:end 7 win story 50"}));
}

// Four of these removals match nothing: an unseen key, a method that was never added, another key,
// and b's second removal. Only a may be left, and it must still be called.
TEST_F(Dispatcher, RemovingUnknownOrTwiceChangesNothing) {
    Listener a{"a"}, b{"b"};
    Events().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);  // key never seen
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnStartPlain);  // method never added
    Events().RemoveListener<EventKey::EndGame>(&a, &Listener::OnStartPlain);        // other key
    Events().RemoveListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().RemoveListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 1"}));
}

// The order goes a b c; adding a again leaves it first; removing b gives a c; adding d gives a c
// d; b, removed and added anew, goes to the end: a c d b.
TEST_F(Dispatcher, OrderIsRegistrationOrderAndReRegisteringKeepsItsPlace) {
    Listener a{"a"}, b{"b"}, c{"c"}, d{"d"};
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&c, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().RemoveListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&d, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 0", "c:start 0", "d:start 0", "b:start 0"}));
}

// A handler that changes the listeners of the key being dispatched: removed listeners that have
// not had their turn are skipped, added ones wait for the next dispatch, removing itself is safe.
struct Meddler {
    std::string name;
    Listener* victim = nullptr;
    Listener* newcomer = nullptr;
    void OnStart(const EventKey::StartNewLevel&) {
        calls.push_back(name);
        if (victim) Events().RemoveListener<EventKey::StartNewLevel>(victim, &Listener::OnStart);
        if (newcomer) Events().AddListener<EventKey::StartNewLevel>(newcomer, &Listener::OnStart);
        // It removes itself last, while its own handler is still running, so the dispatcher must
        // cope with losing the entry it is calling.
        Events().RemoveListener<EventKey::StartNewLevel>(this, &Meddler::OnStart);
    }
};

// In the first dispatch the victim is removed before its turn and the newcomer has to wait,
// leaving before and meddler. In the second the meddler and victim are gone and the newcomer is
// called.
TEST_F(Dispatcher, ChangesDuringADispatch) {
    Listener before{"before"}, victim{"victim"}, newcomer{"newcomer"};
    Meddler m{"meddler", &victim, &newcomer};
    Events().AddListener<EventKey::StartNewLevel>(&before, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&m, &Meddler::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&victim, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"before:start 1", "meddler"}));
    calls.clear();
    Events().Dispatch(EventKey::StartNewLevel{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"before:start 2", "newcomer:start 2"}));
}

// The dispatcher neither swallows the exception nor carries on: a has run, b never gets its turn,
// and whoever dispatched has to handle the error.
TEST_F(Dispatcher, AHandlerThatThrowsEndsTheDispatchAndReachesTheCaller) {
    struct Thrower {
        void OnStart() { throw std::runtime_error("boom"); }
    } thrower;
    Listener a{"a"}, b{"b"};
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&thrower, &Thrower::OnStart);
    Events().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnStart);
    EXPECT_THROW(Events().Dispatch(EventKey::StartNewLevel{5}), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 5"}));
}

TEST_F(Dispatcher, DebugLines) {
    // Both switches are needed: the general one and the one for the dispatcher. The next test
    // shows that the general one alone writes nothing.
    Morvo::Logs::Settings().LogEnable = true;
    Morvo::Logs::Settings().ObserverLogEnable = true;
    Listener a{"a"};
    // Each of these five calls writes one line. The last key never had a listener, which gives the
    // "No dispatch" text; the key emptied just before it still reports a count of 0.
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{3});
    Events().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().Dispatch(EventKey::StartNewLevel{3});
    Events().Dispatch(EventKey::TurnOff{});
    std::vector<std::string> lines;
    // The whole list is compared and not searched, so an extra line or a different order fails the
    // test as well.
    for (auto& l : logs.Lines()) lines.push_back(l.text);
    const std::string p = "[EventDispatcher][EventKey.StartNewLevel] ";
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  p + "Register Key: EventKey.StartNewLevel",
                  p + "Dispatch total_events=1, key=EventKey.StartNewLevel, action=[EventKey.StartNewLevel])",
                  p + "UnRegister Key: EventKey.StartNewLevel",
                  // Emptied, not forgotten: the count is 0 rather than "No dispatch".
                  p + "Dispatch total_events=0, key=EventKey.StartNewLevel, action=[EventKey.StartNewLevel])",
                  "[EventDispatcher][EventKey.TurnOff] No dispatch to send: (key:EventKey.TurnOff, "
                  "action:EventKey.TurnOff)",
              }))
        << logs.Text();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 3"}));
}

TEST_F(Dispatcher, DebugLinesNeedTheirSwitchAndAreColouredOnlyInTheEditor) {
    Listener a{"a"};
    Morvo::Logs::Settings().LogEnable = true;
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    EXPECT_TRUE(logs.Lines().empty()) << logs.Text();

    Morvo::Logs::Settings().ObserverLogEnable = true;
    Morvo::Logs::Settings().InEditor = true;
    // Nobody listens to this key, so exactly one line is expected, and with the editor switch on
    // it comes wrapped in the colour tag.
    Events().Dispatch(EventKey::MovePlayer{1});
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].text,
              "<color=Magenta>[EventDispatcher][EventKey.MovePlayer] No dispatch to send: "
              "(key:EventKey.MovePlayer, "
              "action:EventKey.MovePlayer)</color>");
}

// ---- listener components -------------------------------------------------------------------

TEST_F(Dispatcher, DestroyListenerIsSubscribedUntilItsObjectGoes) {
    Listener a{"a"};
    engine::GameObject* o = run->CreateObject("Listener");
    auto* l = o->AddComponent<Morvo::EventDestroyListener>();
    l->SetListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    o->SetActive(false);  // disabling does not unsubscribe this kind
    Events().Dispatch(EventKey::StartNewLevel{1});
    // The object must be gone before the next dispatch, and no frame is stepped here; an ordinary
    // Destroy would still be pending.
    run->DestroyImmediate(o);
    Events().Dispatch(EventKey::StartNewLevel{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start 1"}));
}

// The middle dispatch is missed while the component is disabled. Enabling it subscribes the same
// handler again without a second SetListener call, hence two calls out of three.
TEST_F(Dispatcher, DisableListenerIsSubscribedWhileEnabled) {
    Listener a{"a"};
    engine::GameObject* o = run->CreateObject("Listener");
    auto* l = o->AddComponent<Morvo::EvenDisableListener>();
    // A handler without a payload parameter fits any key, which is why one written for another
    // event can be used here.
    l->SetListener<EventKey::ChangeSkinHero>(&a, &Listener::OnStartPlain);
    Events().Dispatch(EventKey::ChangeSkinHero{});
    l->SetEnabled(false);
    Events().Dispatch(EventKey::ChangeSkinHero{});
    l->SetEnabled(true);
    Events().Dispatch(EventKey::ChangeSkinHero{});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:plain", "a:plain"}));
}

// Events() gives a usable dispatcher again after Dispose, but the old listeners do not carry over.
// Whoever needs events after that has to register again.
TEST_F(Dispatcher, DisposedDispatcherStartsEmpty) {
    Listener a{"a"};
    Events().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnStart);
    Events().Dispose();
    Events().Dispatch(EventKey::StartNewLevel{1});
    EXPECT_TRUE(calls.empty());
}

}  // namespace

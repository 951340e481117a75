// The two animation helpers: their guards, and events matched by exact name.
#include "core/animation_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/skeleton.h"

using Helper::AnimationHelper;

namespace {

// Attack carries two events whose names differ only in case, so a lookup that ignored case would
// count both. Idle has none and serves the plain playing cases.
std::shared_ptr<engine::SkeletonData> Knight() {
    auto data = std::make_shared<engine::SkeletonData>();
    engine::AnimationData idle;
    idle.name = "Idle";
    idle.duration = 1;
    engine::AnimationData attack;
    attack.name = "Attack";
    attack.duration = 0.4f;
    engine::AnimationEventData hit;
    hit.name = "Hit";
    hit.time = 0.2f;
    engine::AnimationEventData hitLower = hit;
    hitLower.name = "hit";
    hitLower.time = 0.3f;
    attack.events = {hit, hitLower};
    data->animations = {idle, attack};
    return data;
}

struct Animation : CoreFixture {
    engine::AnimationState state{Knight()};
};

TEST_F(Animation, PlayAnimationGuards) {
    struct Case {
        const char* what;
        engine::AnimationState* state;
        int track;
        std::string name;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"no state", nullptr, 0, "Idle", false}, {"negative track", &state, -1, "Idle", false},
        {"empty name", &state, 0, "", false},    {"track 0", &state, 0, "Idle", true},
        {"track 2", &state, 2, "Attack", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a track started by an earlier case would still be current and spoil the
        // expectation for the next.
        state.ClearTracks();
        engine::TrackEntry* e = AnimationHelper::PlayAnimation(c.state, c.track, c.name, true);
        EXPECT_EQ(e != nullptr, c.plays);
        // All three tracks are looked at, not just the requested one, so a clip started on the
        // wrong track is caught too. For track -1 no index matches and every track must be empty.
        for (int t = 0; t < 3; ++t) {
            engine::TrackEntry* current = state.GetCurrent(t);
            EXPECT_EQ(current != nullptr, c.plays && t == c.track) << "track " << t;
            if (current) {
                EXPECT_EQ(current->animationName, c.name);
                EXPECT_TRUE(current->loop);
            }
        }
    }
}

TEST_F(Animation, EventsAreMatchedByExactName) {
    int hits = 0;
    AnimationHelper::AddEvent(&state, "Hit", [&] { ++hits; });
    AnimationHelper::AddEvent(&state, "Hit", nullptr);  // subscribed, calls nothing
    // The two calls that must not subscribe add 100 rather than 1, so a wrong subscription stands
    // out in the total.
    AnimationHelper::AddEvent(&state, "", [&] { hits += 100; });
    AnimationHelper::AddEvent(nullptr, "Hit", [&] { hits += 100; });
    // Four calls, two subscriptions: the empty name and the null state are turned away, while the
    // null callback is accepted.
    EXPECT_EQ(state.Event.size(), 2u);

    AnimationHelper::PlayAnimation(&state, 0, "Attack", false);
    state.Update(0.35f);  // past "Hit" (0.2 s) and "hit" (0.3 s)
    EXPECT_EQ(hits, 1);
    AnimationHelper::PlayAnimation(&state, 0, "Attack", true);
    // 0.8 s is twice the 0.4 s clip, so "Hit" passes at 0.2 s and 0.6 s: one earlier hit plus two
    // makes 3.
    state.Update(0.8f);  // two loops
    EXPECT_EQ(hits, 3);
}

}  // namespace

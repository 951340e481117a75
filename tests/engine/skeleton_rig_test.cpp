// Skeletons with bones: poses between keys, children following parents, stepped keys and part
// switches, mixing from one animation into the next, tracks over tracks, skins, mirroring, parts
// switched from code, and rigs that are missing or faulty.
#include "engine/skeleton_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_recorder.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"

namespace {

using engine::SkeletonAnimation;
using engine::Vec2;

constexpr float kEps = 1e-3f;
constexpr float kStep = 0.02f;

void ExpectNear(Vec2 got, Vec2 want, const std::string& what = {}) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// A stick figure on the fixture rig: a body, an arm bone with a hand bone at its end, a sword
// the swing brings out half way, a hat a skin swaps for a crown, and an ice overlay.
struct Stick : testing_support::RecordingRun {
    SkeletonAnimation* skel = nullptr;
    std::vector<std::string> events;

    explicit Stick(const std::string& data = "Spine/Stick/Stick") {
        skel = run->CreateObject("Stick")->AddComponent<SkeletonAnimation>();
        skel->SetSkeletonData(data);
        skel->State()->Event.push_back([this](engine::TrackEntry& e, const engine::AnimationEvent& ev) {
            events.push_back(e.animationName + ":" + ev.name);
        });
    }
    void Play(const std::string& name, bool loop = true, int track = 0) {
        ASSERT_TRUE(skel->State()->SetAnimation(track, name, loop)) << name;
    }
    // Whole frames; the pose is brought up to date at the end of each.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) Frame();
    }
    float Rotation(const std::string& bone) {
        const engine::RigData* rig = skel->Pose()->Rig();
        return skel->Pose()->World(rig->FindBone(bone)).Rotation();
    }
    Vec2 At(const std::string& bone) { return skel->BoneWorldPosition(bone).value_or(Vec2{-99, -99}); }
    // The drawn pieces by picture, in draw order.
    std::vector<testing_support::RecordedSprite> Drawn() { return Frame().sprites; }
};

TEST(SkeletonRig, KeysInterpolateAndChildrenFollowTheirParents) {
    Stick s;
    s.Play("Swing");
    s.Run(0.5f);
    // Half way from 0° to 90°: the hand, a unit along the arm, swings up with it.
    EXPECT_NEAR(s.Rotation("arm"), 45, 0.1f);
    EXPECT_NEAR(s.Rotation("hand"), 45, 0.1f);
    ExpectNear(s.At("arm"), {0, 1});
    ExpectNear(s.At("hand"), {0.7071f, 1.7071f}, "hand at 45°");
    s.Run(0.3f);
    ExpectNear(s.At("hand"), {0.3090f, 1.9511f}, "hand at 72°");

    // The object's own place and scale carry the whole skeleton.
    engine::Transform& t = s.skel->GetTransform();
    t.SetPosition({3, -1, 0});
    t.SetLocalScale({2, 2, 1});
    s.skel->UpdatePose();
    ExpectNear(s.At("hand"), {3 + 2 * 0.3090f, -1 + 2 * 1.9511f}, "placed and scaled");
}

TEST(SkeletonRig, CurvesShapeTheWayBetweenKeys) {
    struct Case {
        engine::RigCurve curve;
        float t, expected;
    };
    const Case cases[] = {
        {engine::RigCurve::Linear, 0.25f, 0.25f},  {engine::RigCurve::Stepped, 0.99f, 0},
        {engine::RigCurve::Stepped, 1, 1},         {engine::RigCurve::EaseIn, 0.5f, 0.25f},
        {engine::RigCurve::EaseOut, 0.5f, 0.75f},  {engine::RigCurve::EaseInOut, 0.25f, 0.15625f},
        {engine::RigCurve::EaseInOut, 0.5f, 0.5f}, {engine::RigCurve::Linear, 1.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::RigEase(c.curve, c.t), c.expected, 1e-5f) << int(c.curve) << " at " << c.t;
}

TEST(SkeletonRig, SteppedKeysHoldAndPartsSwitchOnTheirKeys) {
    Stick s;
    // Wave's keys span 1 s, stretched over the data's 2 s; its rotation keys are stepped.
    s.Play("Wave");
    s.Run(0.9f);
    EXPECT_NEAR(s.Rotation("arm"), 0, 0.01f);
    s.Run(0.2f);
    EXPECT_NEAR(s.Rotation("arm"), 30, 0.01f);
    // Its colour key says linear: the hat fades from white over the keys' second.
    EXPECT_NEAR(s.skel->SlotColor("Hat")->a, 1 - 1.1f / 2, 0.02f);

    // The sword comes out at the swing's half-way key and goes again when the loop starts over.
    Stick sw;
    sw.Play("Swing");
    sw.Run(0.46f);
    EXPECT_EQ(sw.skel->VisibleAttachment("Sword"), "");
    sw.Run(0.06f);
    EXPECT_EQ(sw.skel->VisibleAttachment("Sword"), "Sword");
    sw.Run(0.5f);
    EXPECT_EQ(sw.skel->VisibleAttachment("Sword"), "");
    EXPECT_EQ(sw.events, (std::vector<std::string>{"Swing:Hit"}));
    // A part stays through animations that do not key it, until the setup pose.
    sw.Run(0.5f);
    sw.Play("Still");
    sw.Run(kStep);
    EXPECT_EQ(sw.skel->VisibleAttachment("Sword"), "Sword");
    sw.skel->SetToSetupPose();
    sw.Run(kStep);
    EXPECT_EQ(sw.skel->VisibleAttachment("Sword"), "");
}

TEST(SkeletonRig, AReplacedAnimationMixesIntoTheNextWithoutChangingItsTiming) {
    engine::LogCapture logs;
    Stick s;
    s.Play("Swing");
    s.Run(0.5f);  // arm at 45°
    // Swing to Raise mixes over 0.4 s: half way, the arm is half way from where it was.
    s.Play("Raise");
    s.Run(0.2f);
    // The swing would have gone on to 63°; Raise holds 90°: the blend is half of each.
    EXPECT_NEAR(s.Rotation("arm"), (63 + 90) / 2.0f, 0.5f);
    ExpectNear(s.At("arm"), {0, 1.25f}, "half way up");
    s.Run(0.22f);
    EXPECT_NEAR(s.Rotation("arm"), 90, 0.01f);
    ExpectNear(s.At("arm"), {0, 1.5f});
    EXPECT_EQ(s.skel->State()->GetCurrent(0)->mixingFrom, nullptr)
        << "the older entry is let go after the mix";
    // The old swing's event at 0.5 s never fires again, and the new one fires on its own time.
    EXPECT_EQ(s.events, (std::vector<std::string>{"Swing:Hit", "Raise:Up"}));

    // Pairs the rig does not list switch at once.
    s.Play("Swing");
    s.Run(kStep);
    EXPECT_NEAR(s.Rotation("arm"), 90 * kStep, 0.1f);

    // A mix cut short by another starts from the blend on screen, not from either animation.
    s.Play("Swing");
    s.Run(0.5f);
    s.Play("Raise");
    s.Run(0.1f);  // 54° mixed a quarter of the way to 90°: 63°
    s.Play("Wave");
    s.Run(0.1f);
    // Swing at 63° mixed half way to Raise's 90° is 76.5°; half of that towards Wave's 0°.
    EXPECT_NEAR(s.Rotation("arm"), 76.5f / 2, 0.5f);
    EXPECT_TRUE(logs.Lines().empty()) << logs.Text();
}

TEST(SkeletonRig, HigherTracksPoseOnlyWhatTheyKey) {
    Stick s;
    s.Play("Raise");
    s.Play("Win/Red_Win", true, 1);  // posed through the rig's "Win/*_Win" alias
    s.Run(0.1f);
    EXPECT_NEAR(s.Rotation("arm"), 90, 0.01f);
    EXPECT_NEAR(s.Rotation("hand"), 135, 0.01f);
    s.skel->State()->ClearTrack(1);
    s.Run(kStep);
    EXPECT_NEAR(s.Rotation("hand"), 90, 0.01f);
    // An animation the rig does not pose holds the setup pose.
    s.Play("Still");
    s.Run(kStep);
    EXPECT_NEAR(s.Rotation("arm"), 0, 0.01f);
    ExpectNear(s.At("hand"), {1, 1});
}

TEST(SkeletonRig, SkinsSwapPartsAndColourSlots) {
    Stick s;
    engine::SpriteStore& sprites = s->Sprites();
    const engine::Sprite* dot = sprites.Get("Sprites/Test/Dot");
    const engine::Sprite* flag = sprites.Get("Sprites/Test/Flag");
    s.skel->SetTint({0.5f, 1, 1, 1});

    auto drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 3u);  // body, arm, hat: the sword and the ice show nothing yet
    EXPECT_EQ(drawn[0].sprite, flag);
    EXPECT_EQ(drawn[0].tint, (engine::Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(drawn[2].sprite, dot);
    EXPECT_EQ(drawn[2].tint, (engine::Color{0.5f, 1, 1, 0.5f})) << "the slot's own colour under the tint";

    ASSERT_TRUE(s.skel->SetSkin("Red"));
    drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].tint, (engine::Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(drawn[2].sprite, flag) << "the red skin wears a crown";
    EXPECT_EQ(s.skel->VisibleAttachment("Hat"), "Crown");

    // A skin the data lists but the rig does not dress is drawn in the default look.
    ASSERT_TRUE(s.skel->SetSkin("Blue"));
    drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].sprite, dot);
    EXPECT_EQ(drawn[0].tint, (engine::Color{0.5f, 1, 1, 1}));
}

TEST(SkeletonRig, PartsLandOnTheirBonesAndMirrorWhenFacingLeft) {
    Stick s;
    engine::Transform& t = s.skel->GetTransform();
    t.SetPosition({2, 0, 0});
    auto body = s.Drawn()[0];
    ASSERT_EQ(body.quads.size(), 1u);
    // The body's pivot is its bottom middle, on the root: 1 × 0.5 standing on the origin.
    ExpectNear(body.quads[0].corners[0].world, {1.5f, 0}, "bottom left");
    ExpectNear(body.quads[0].corners[2].world, {2.5f, 0.5f}, "top right");
    ExpectNear(body.quads[0].corners[0].picture, {0, 50});
    ExpectNear(body.worldPerUnit, {0.01f, 0.01f});

    // Facing left is a half turn about y: the picture's left edge now lies on the right.
    t.SetEulerAngles({0, 180, 0});
    s.Play("Swing");
    s.Run(0.48f);
    auto drawn = s.Drawn();  // the frame that brings the swing to 0.5 s: 45°
    ExpectNear(drawn[0].quads[0].corners[0].world, {2.5f, 0}, "mirrored bottom left");
    ExpectNear(drawn[0].quads[0].corners[2].world, {1.5f, 0.5f}, "mirrored top right");
    ExpectNear(s.At("hand"), {2 - 0.7071f, 1.7071f}, "the raised hand reaches left");
    // The arm part starts at its bone and runs along it, mirrored too.
    ExpectNear(drawn[1].quads[0].corners[0].world, {2 - 0.0707f, 1 - 0.0707f}, "arm start");
}

TEST(SkeletonRig, OverlaysAreSwitchedFromCodeUntilTheSetupPose) {
    Stick s;
    engine::LogCapture logs;
    EXPECT_TRUE(s.skel->SetAttachment("Ice", "Ice"));
    EXPECT_TRUE(s.skel->SetAttachment("Hat", ""));
    s.Play("Swing");
    s.Run(0.1f);
    EXPECT_EQ(s.skel->VisibleAttachment("Ice"), "Ice");
    EXPECT_EQ(s.skel->VisibleAttachment("Hat"), "");
    EXPECT_EQ(s.Drawn().back().quads.size(), 1u);

    EXPECT_FALSE(s.skel->SetAttachment("Cape", "Cape"));
    EXPECT_FALSE(s.skel->SetAttachment("Ice", "Steam"));
    EXPECT_EQ(logs.Count("[Spine]"), 2u) << logs.Text();
    EXPECT_EQ(s.skel->VisibleAttachment("Ice"), "Ice") << "a refused switch changes nothing";
    EXPECT_EQ(s.skel->VisibleAttachment("Cape"), std::nullopt);

    s.skel->SetToSetupPose();
    s.Run(kStep);
    EXPECT_EQ(s.skel->VisibleAttachment("Ice"), "");
    EXPECT_EQ(s.skel->VisibleAttachment("Hat"), "Hat");
}

TEST(SkeletonRig, AMissingOrFaultyRigCostsOneLineAndTheTimingStillPlays) {
    struct Case {
        const char* data;
        const char* said;
    };
    const Case cases[] = {
        {"Spine/Stick/NoRig", "missing file Spine/Rigs/Nope.json"},
        {"Spine/Stick/BadRig", "bones[1].parent: no earlier bone \"shoulder\" (and 1 more)"},
    };
    for (const Case& c : cases) {
        engine::LogCapture logs;
        Stick s(c.data);
        Stick again(c.data);  // a second skeleton on the same data says nothing more
        EXPECT_EQ(logs.Lines().size(), 1u) << logs.Text();
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, std::string(c.data) + " draws without its rig"))
            << logs.Text();
        EXPECT_TRUE(logs.Contains(c.said)) << logs.Text();
        EXPECT_EQ(s.skel->Pose(), nullptr);
        s.Play("Swing");
        auto drawn = s.Drawn();
        EXPECT_TRUE(drawn.empty());
        s.Run(0.6f);
        EXPECT_EQ(s.events, (std::vector<std::string>{"Swing:Hit"})) << c.data;
    }
}

TEST(SkeletonRig, FaultsInRigTextAreNamedByWhereTheyAre) {
    struct Case {
        std::string text;
        const char* fault;
    };
    const std::string slot = R"({"name": "S", "bone": "root", "attachments": {"A": {"sprite": "X/A"}}})";
    const std::vector<Case> cases = {
        {"[1, 2]", "expected an object"},
        {"{\"bones\": []}", "bones: a rig needs at least one bone"},
        {R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})",
         "bones[1].name: a second bone"},
        {R"({"bones": [{"name": "root"}, {"name": "leg"}]})", "bones[1].parent: only the first bone"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "S", "bone": "hip"}]})",
         "slots[0].bone: no bone \"hip\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "S", "bone": "root", "attachment": "B"}]})",
         "slots.S: part \"B\" has no picture and no skin gives it one"},
        {R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"leg": {"rotate": [[0, 1]]}}}}})",
         "animations.Run.bones.leg: no bone \"leg\""},
        {R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"root": {"rotate": [[0.5, 1], [0.2, 3]]}}}}})",
         "animations.Run.bones.root.rotate[1]: keys must go forward in time"},
        {R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"root": {"translate": [[0, 1, 2, 3]]}}}}})",
         "translate[0]: expected 2 values after the time"},
        {R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"root": {"rotate": [[0, 1, "bouncy"]]}}}}})",
         "unknown curve \"bouncy\""},
        {R"({"bones": [{"name": "root"}], "slots": [)" + slot +
             R"(], "skins": {"K": {"attachments": {"S": {"A": "Z"}}}}})",
         "skins.K.attachments.S: the slot has no part \"Z\" to show"},
        {R"({"bones": [{"name": "root"}], "skins": {"K": {"base": "L"}, "L": {"base": "K"}}})",
         "skins cannot be their own bases"},
        {R"({"bones": [{"name": "root"}], "aliases": [["Win/*", "Dance"]]})",
         "aliases[0]: no animation \"Dance\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::ParseRigData(c.text, "Rigs/Test", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << "\n  said: " << error;
    }
}

TEST(SkeletonRig, SkinsBuildOnTheirBasesAndPlaceholdersOnlyShowWhereASkinFillsThem) {
    const char* text = R"({
      "sprites": "Parts",
      "bones": [{"name": "root"}],
      "slots": [{"name": "Cape", "bone": "root", "attachment": "Cape",
                 "attachments": {"Red": {"sprite": "CapeRed"}, "Long": {"sprite": "Other/CapeLong"}}},
                {"name": "Sash", "bone": "root"}],
      "groups": {"cloth": ["Cape", "Sash"]},
      "skins": {"Hero": {"attachments": {"Cape": "Red"}, "colors": {"*": [1, 1, 1, 0.5]}},
                "King": {"base": "Hero", "attachments": {"Cape": {"Cape": "Long"}},
                         "colors": {"Sash": [0, 0, 1], "cloth": [1, 0, 0]}}}
    })";
    std::string error;
    auto rig = engine::ParseRigData(text, "Rigs/Test", &error);
    ASSERT_TRUE(rig) << error;
    const auto& cape = rig->slots[0];
    EXPECT_EQ(cape.attachments[cape.FindAttachment("Red")].sprite, "Parts/CapeRed");
    EXPECT_EQ(cape.attachments[cape.FindAttachment("Long")].sprite, "Other/CapeLong");
    const int placeholder = cape.attachment;
    ASSERT_GE(placeholder, 0);
    EXPECT_EQ(rig->FindSkin("default")->Resolve(0, placeholder), placeholder) << "shows nothing by default";
    EXPECT_EQ(rig->FindSkin("Hero")->Resolve(0, placeholder), cape.FindAttachment("Red"));
    EXPECT_EQ(rig->FindSkin("King")->Resolve(0, placeholder), cape.FindAttachment("Long"));
    EXPECT_EQ(rig->FindSkin("Hero")->colors[0].a, 0.5f);
    // A slot named on its own wins over its group, whatever the order in the file.
    EXPECT_EQ(rig->FindSkin("King")->colors[0], (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(rig->FindSkin("King")->colors[1], (engine::Color{0, 0, 1, 1}));
}

}  // namespace

// What the level objects show, played end to end: pictures switched by state (a chest opened or
// burnt, a switch pressed, a plank alight, a teleporter end waiting), a door's picture following
// its width, and each door wearing its switch's link colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "objects/chest.h"
#include "objects/coin_pile.h"
#include "objects/door.h"
#include "objects/link_glow.h"
#include "objects/link_look.h"
#include "objects/rock.h"
#include "objects/slider_bar.h"
#include "objects/teleport.h"
#include "objects/trigger_door.h"
#include "objects/wood.h"
#include "treasure_fixture.h"

namespace treasure_test {
namespace {

using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

using Looks = ObjectScene;

// Passes null through, so a lookup that found nothing can be handed straight in and the caller
// asserts on the result once.
SpriteRenderer* PictureOf(engine::GameObject* g) {
    return g ? g->GetComponent<SpriteRenderer>() : nullptr;
}

// A missing gem gives an empty name instead of a crash, so the comparison with the link's gem is
// still made and reported.
std::string GemOf(engine::GameObject* g) {
    SpriteRenderer* sr = PictureOf(g);
    return sr ? sr->sprite : "";
}

// Reads the tint held by LinkGlow and not the renderer's colour, whose alpha changes with the
// pulse and would not compare equal to the link's colour.
engine::Color GlowOf(engine::GameObject* g) {
    auto* glow = g ? g->GetComponent<LinkGlow>() : nullptr;
    return glow ? glow->Tint() : engine::Color::Clear();
}

// Takes one chest through its states in order: shut, opened by falling on the hero, then burnt
// while already open.
TEST_F(Looks, TheChestShowsItsOpenPictureOnceTakenAndCharredColoursOnceBurnt) {
    ASSERT_TRUE(Load("Chest"));
    auto* chest = Get<Chest>("Chest");
    engine::GameObject* hero = Find("Hero");
    ASSERT_TRUE(chest && hero);
    run.Step(0.02f);
    engine::GameObject* shut = chest->ShutLook();
    engine::GameObject* open = chest->OpenLook();
    ASSERT_TRUE(shut && open);
    EXPECT_TRUE(shut->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());

    // Dropped onto the hero stand-in, which opens what it takes.
    chest->GetTransform().SetPosition(Vec3{Where(*hero) + Vec2{0, 2.5f}});
    // CurrentAnimation stays empty until the chest is taken, so it serves as the signal. The wait
    // also ends after 3 seconds, and the assert that follows tells the two endings apart.
    StepUntil([&] { return !chest->CurrentAnimation().empty(); }, 3);
    ASSERT_EQ(chest->CurrentAnimation(), "OpenChest");
    EXPECT_FALSE(shut->ActiveSelf());
    ASSERT_TRUE(open->ActiveSelf());
    SpriteRenderer* opened = PictureOf(open);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->sprite, "Sprites/Objects/ChestOpen");
    // The open chest's body stands where the shut one's did: the lid rises above the box.
    const float shutBottom = PictureOf(shut)->offset.y - PictureOf(shut)->DrawnSize().y / 2;
    // The two pictures may differ in height, so their bottoms are compared: the offset is the
    // picture's centre, and half the drawn height below it is the lower edge.
    EXPECT_NEAR(opened->offset.y - opened->DrawnSize().y / 2, shutBottom, 1e-4f);

    chest->OnBurn();
    // Walks the renderers below the chest instead of the open look alone, since the tint belongs
    // to the whole chest. Only red and blue are compared.
    for (auto* sr : chest->GetGameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        EXPECT_NEAR(sr->color.r, Chest::BurntTint.r, 1e-4f) << sr->sprite;
        EXPECT_NEAR(sr->color.b, Chest::BurntTint.b, 1e-4f) << sr->sprite;
    }
}

// Three switches and two doors: the first two pairs take emerald and sapphire in the order their
// switches come; a third switch on the first door shares its colour; a level may name a pair.
TEST_F(Looks, ADoorWearsItsSwitchsLinkColourAndBothFlareWhenThePlateGoesDown) {
    // The rock stands above SwitchB alone, and DoorB hangs at y = 4, above the rock's start at y =
    // 2 and so out of its way. SwitchA is never pressed and serves as the control. Only SwitchC
    // names a link; the other three leave theirs to be assigned.
    const std::string json = R"({"name": "Pairs", "children": [
        {"name": "Floor", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [30, 1]}]},
        {"name": "DoorA", "template": "Prefabs/Objects/Door", "position": [-6, 4]},
        {"name": "DoorB", "template": "Prefabs/Objects/Door", "position": [0, 4]},
        {"name": "DoorC", "template": "Prefabs/Objects/Door", "position": [6, 4]},
        {"name": "SwitchA", "template": "Prefabs/Objects/DoorSwitch", "position": [-6, 0],
         "components": [{"type": "TriggerDoor", "door": "DoorA"}]},
        {"name": "SwitchB", "template": "Prefabs/Objects/DoorSwitch", "position": [0, 0],
         "components": [{"type": "TriggerDoor", "door": "DoorB"}]},
        {"name": "SwitchA2", "template": "Prefabs/Objects/DoorSwitch", "position": [-3, 0],
         "components": [{"type": "TriggerDoor", "door": "DoorA"}]},
        {"name": "SwitchC", "template": "Prefabs/Objects/DoorSwitch", "position": [6, 0],
         "components": [{"type": "TriggerDoor", "door": "DoorC", "link": 3}]},
        {"name": "Rock", "position": [0, 2],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "TestHitter"}]}
    ]})";
    ASSERT_TRUE(LoadText(json, "Pairs"));
    run.Step(0.02f);
    struct Pair {
        const char* door;
        const char* trigger;
        int link;
    };
    // DoorA is listed twice to show that its second switch joins link 0 without moving the door to
    // another one. SwitchC's 3 is taken as written, although no pair here has link 2.
    for (const Pair& p : {Pair{"DoorA", "SwitchA", 0}, Pair{"DoorB", "SwitchB", 1},
                          Pair{"DoorA", "SwitchA2", 0}, Pair{"DoorC", "SwitchC", 3}}) {
        SCOPED_TRACE(p.trigger);
        auto* door = Get<Door>(p.door);
        auto* trigger = Get<TriggerDoor>(p.trigger);
        ASSERT_TRUE(door && trigger);
        EXPECT_EQ(trigger->LinkIndex(), p.link);
        EXPECT_EQ(door->LinkIndex(), p.link);
        // Both ends are compared with the table entry and not just with each other, so a pair that
        // agrees on the wrong colour still fails.
        const LinkLook& look = LinkLookOf(p.link);
        EXPECT_EQ(GemOf(trigger->LinkGem()), look.gem);
        EXPECT_EQ(GemOf(door->LinkGem()), look.gem);
        EXPECT_EQ(GlowOf(trigger->LinkGlowObject()), look.glow);
        EXPECT_EQ(GlowOf(door->LinkGlowObject()), look.glow);
    }
    // Without this, a table giving both links one colour would pass all the checks above.
    EXPECT_NE(LinkLookOf(0).glow, LinkLookOf(1).glow);

    // The halos beat together, wherever the door and switch are.
    auto* doorB = Get<Door>("DoorB");
    auto* switchB = Get<TriggerDoor>("SwitchB");
    SpriteRenderer* doorHalo = PictureOf(doorB->LinkGlowObject());
    SpriteRenderer* switchHalo = PictureOf(switchB->LinkGlowObject());
    ASSERT_TRUE(doorHalo && switchHalo);
    // Started at the far ends of the alpha range, so the first sample replaces both.
    float lowest = 1, highest = 0;
    // At most 50 frames of 0.02 s, one second in all; it ends early when the rock disarms the
    // switch, and the assert below rules out the other ending.
    for (int i = 0; i < 50 && switchB->Armed(); ++i) {
        run.Step(0.02f);
        // Compared exactly: the two halos must be at the same phase in every frame, not merely
        // close.
        EXPECT_EQ(doorHalo->color.a, switchHalo->color.a);
        lowest = std::min(lowest, switchHalo->color.a);
        highest = std::max(highest, switchHalo->color.a);
    }
    ASSERT_FALSE(switchB->Armed()) << "the rock never reached switch B";
    EXPECT_LT(lowest, highest) << "the halos do not pulse";

    // The rock pressed it: the plate shows down, both halos flare as the door starts to move.
    EXPECT_EQ(PictureOf(&switchB->GetGameObject())->sprite, "Sprites/Objects/SwitchDown");
    // The unpressed switch keeps its raised picture, so the change belongs to the one switch and
    // not to a shared look.
    EXPECT_EQ(PictureOf(&Find("SwitchA")->GetComponent<TriggerDoor>()->GetGameObject())->sprite,
              "Sprites/Objects/SwitchUp");
    // Sampled shortly after the press, while the flare still holds full alpha and a size above the
    // resting 0.5; 0.5 s later both must have fallen back.
    run.Step(0.1f);
    for (SpriteRenderer* halo : {doorHalo, switchHalo}) {
        EXPECT_EQ(halo->color.a, 1);
        EXPECT_GT(halo->size.x, 0.5f);
    }
    run.Step(0.5f);
    EXPECT_LT(switchHalo->color.a, 1) << "back to its pulse after the flare";
    EXPECT_NEAR(switchHalo->size.x, 0.5f, 1e-4f);
}

// Opens a door that starts at full width and compares its picture with its collider on every
// frame, so what the player sees stays equal to what blocks the way.
TEST_F(Looks, TheDoorsPictureFollowsItsWidthAndGoesWithIt) {
    ASSERT_TRUE(LoadText(R"({"name": "Open", "children": [
        {"name": "Gate", "template": "Prefabs/Objects/Door", "position": [0, 2],
         "components": [{"type": "Door", "stillOpen": true, "sizeDoor": [2, 0.4]}]}]})",
                         "Open"));
    auto* door = Get<Door>("Gate");
    ASSERT_TRUE(door);
    run.Step(0.02f);
    SpriteRenderer* picture = PictureOf(&door->GetGameObject());
    engine::GameObject* gem = door->LinkGem();
    ASSERT_TRUE(picture && gem);
    EXPECT_EQ(picture->size, (Vec2{2, 0.4f}));
    // Half the size on each axis, (2 / 2, 0.4 / 2), puts the picture's lower left corner on the
    // door's origin.
    EXPECT_EQ(picture->offset, (Vec2{1, 0.2f})) << "drawn from its hinge corner";
    EXPECT_NEAR(gem->GetTransform().LocalPosition().x, 0.15f, 1e-5f);

    door->ActiveDoor();
    bool squeezed = false;
    while (door->Moving()) {
        run.Step(0.02f);
        const float w = door->BoxCollider()->Size().x;
        EXPECT_NEAR(picture->size.x, w, 1e-5f);
        // The offset has to shrink with the width or the hinge edge would drift: at a width of 0.4
        // the centre lies at 0.2 and the edge stays at 0.
        EXPECT_NEAR(picture->offset.x, w / 2, 1e-5f);
        // Narrower than its two ends, the hinge (and the gem on it) squeezes with them.
        if (w > 0.01f && w < 0.5f) {
            squeezed = true;
            EXPECT_LT(gem->GetTransform().LocalScale().x, 1);
            EXPECT_LT(gem->GetTransform().LocalPosition().x, 0.15f);
        }
    }
    // Proves that the loop really sampled the narrow range. A door losing 0.1 a step gives only
    // about four widths between 0.5 and 0.01, so a much faster door or a longer frame could skip
    // the checks inside.
    EXPECT_TRUE(squeezed);
    // Fully open it shows nothing: an empty size would otherwise draw the picture at its own size.
    EXPECT_FALSE(picture->Enabled());
    EXPECT_FALSE(gem->ActiveSelf());
    EXPECT_FALSE(door->LinkGlowObject()->ActiveSelf());
}

// Samples the burn at 0.1, 0.4 and 0.6 seconds: alight, charred, gone. A change to the burn's
// timing has to keep each sample inside its stage.
TEST_F(Looks, BurningWoodGlowsThenCharsBeforeItGoes) {
    ASSERT_TRUE(LoadText(R"({"name": "Plank", "children": [
        {"name": "Wood", "template": "Prefabs/Objects/Wood", "position": [0, 2]}]})",
                         "Plank"));
    auto* wood = Get<Wood>("Wood");
    ASSERT_TRUE(wood);
    // Holds the plank in place, as this level has no floor to catch it.
    wood->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    run.Step(0.02f);
    SpriteRenderer* picture = PictureOf(&wood->GetGameObject());
    EXPECT_EQ(picture->sprite, "Sprites/Objects/Wood");
    // The Ref reads as false once its object is destroyed, which a raw pointer cannot tell. For
    // the same reason picture must not be used after the last step.
    engine::Ref<engine::GameObject> plank(&wood->GetGameObject());
    engine::SetTimeScale(0);  // the fire keeps real time
    wood->OnBurn();
    run.Step(0.1f);
    EXPECT_EQ(picture->sprite, "Sprites/Objects/WoodBurning");
    run.Step(0.3f);
    EXPECT_EQ(picture->sprite, "Sprites/Objects/WoodCharred");
    run.Step(0.2f);
    // Game time is set running again before the final check. An ASSERT placed between the two
    // SetTimeScale calls could return early and skip this line.
    engine::SetTimeScale(1);
    EXPECT_FALSE(plank) << "burnt away";
}

TEST_F(Looks, ATeleporterEndShowsItsIdlePictureWhileItCannotSend) {
    ASSERT_TRUE(Load("Teleport"));
    auto* b = Get<Teleport>("Teleport/TeleportB");
    ASSERT_TRUE(b);
    run.Step(0.02f);
    SpriteRenderer* picture = PictureOf(&b->GetGameObject());
    EXPECT_EQ(picture->sprite, "Sprites/Objects/Teleporter");
    // The level itself sets this end waiting as it plays; the test only watches for the change,
    // then for the return within 3 seconds.
    StepUntil([&] { return !b->IsActiveTele(); }, 2);
    ASSERT_FALSE(b->IsActiveTele());
    EXPECT_EQ(picture->sprite, "Sprites/Objects/TeleporterIdle");
    StepUntil([&] { return b->IsActiveTele(); }, 3);
    EXPECT_EQ(picture->sprite, "Sprites/Objects/Teleporter");
}

// Pictures laid out from a piece's own fields: a slider's track and bars, a coin heap's coins, and
// rocks of one level that do not all look alike.
TEST_F(Looks, PicturesFollowTheFieldsThatSizeAndChooseThem) {
    // The bar's sizeBar height, 0.45, differs on purpose from the 0.3 expected of its picture
    // below, so the two cannot be confused.
    ASSERT_TRUE(LoadText(R"({"name": "Pieces", "children": [
        {"name": "Gate", "template": "Prefabs/Objects/SliderBar", "position": [-2, 2],
         "components": [{"type": "SliderBar", "sizeSlider": [5.5, 0.5], "anglePerBar": [0], "sizeBar": [[2.6, 0.45]]}]},
        {"name": "Heap", "template": "Prefabs/Objects/CoinPile", "position": [2, 0]},
        {"name": "Rock1", "template": "Prefabs/Objects/Rock", "position": [-4, 6]},
        {"name": "Rock2", "template": "Prefabs/Objects/Rock", "position": [-3, 6]},
        {"name": "Rock3", "template": "Prefabs/Objects/Rock", "position": [-2, 6]},
        {"name": "Rock4", "template": "Prefabs/Objects/Rock", "position": [-1, 6]},
        {"name": "Rock5", "template": "Prefabs/Objects/Rock", "position": [0, 6]}]})",
                         "Pieces"));
    run.Step(0.02f);
    auto* gate = Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    SpriteRenderer* track = PictureOf(gate->Rail());
    ASSERT_TRUE(track);
    EXPECT_EQ(track->size, (Vec2{5.5f, 0.5f}));
    // Half of 5.5 along x and nothing along y: the track starts at the slider's origin and is
    // centred on it in height, unlike a door, which is raised by half its height.
    EXPECT_EQ(track->offset, (Vec2{2.75f, 0}));
    ASSERT_EQ(gate->Bars().size(), 1u);
    SpriteRenderer* plank = PictureOf(gate->Bars()[0]->Picture());
    ASSERT_TRUE(plank);
    EXPECT_NEAR(plank->size.x, 2.6f, 1e-5f);
    EXPECT_NEAR(plank->size.y, 0.3f, 1e-5f) << "the plank keeps its own thickness";
    // Its solid box and its picture start at the same point behind the bar's origin.
    engine::BoxCollider2D* solid = gate->Bars()[0]->BoxCollision();
    // Both starts are measured along the bar's own x axis. The box needs only its offset less half
    // its width, while the picture is a child object and its local position has to be added as
    // well.
    const float boxStart = solid->Offset().x - solid->Size().x / 2;
    const float pictureStart =
        gate->Bars()[0]->Picture()->GetTransform().LocalPosition().x + plank->offset.x - plank->size.x / 2;
    EXPECT_NEAR(pictureStart, boxStart, 1e-5f);

    auto* heap = Get<CoinPile>("Heap");
    ASSERT_TRUE(heap);
    const auto& coins = heap->GetTransform().Children();
    // Each child coin is matched by its index: PictureOf(i) chooses an entry of sprites, and
    // SpritePath turns that entry into the name the renderer holds.
    for (size_t i = 0; i < coins.size(); ++i)
        EXPECT_EQ(PictureOf(&coins[i]->Owner())->sprite,
                  CoinPile::SpritePath(heap->sprites[static_cast<size_t>(heap->PictureOf(i))]));

    // A set drops repeats, so its size is the number of different pictures among the five rocks.
    std::set<std::string> rocks;
    for (int i = 1; i <= 5; ++i) rocks.insert(PictureOf(Find("Rock" + std::to_string(i)))->sprite);
    EXPECT_GT(rocks.size(), 1u) << "five rocks, one picture";
    auto* rock = Get<Rock>("Rock1");
    // The five rocks share one template, so the variants of Rock1 stand for them all; a picture
    // from outside that list fails by name.
    for (const std::string& s : rocks)
        EXPECT_NE(std::find(rock->variants.begin(), rock->variants.end(), s), rock->variants.end()) << s;
}

}  // namespace
}  // namespace treasure_test

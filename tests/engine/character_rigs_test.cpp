// The shipped character rigs against what the game asks of them: every part's picture is there,
// every animation the characters play has a pose, every hero skin in the catalogue dresses the
// knight, and the skeleton data files that name a rig are all covered by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/json_value.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/skeleton_rig.h"
#include "engine/sprite_store.h"

namespace {

namespace fs = std::filesystem;

struct AssetsRun {
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> run;
    AssetsRun() {
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        run = std::make_unique<engine::Runtime>(o);
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The animations each character's game code plays, by the names its skeleton data gives them,
// and the names a character is asked for when its scene sets no others.
const std::map<std::string, std::vector<std::string>> kPlayed = {
    {"Knight", {"Idle",           "Idle_NoSword",
                "Idle_Sword",     "Idle_Sword_Look",
                "Run_NoSword",    "Run_Sword_Draw",
                "Run_Sword",      "Run_Sword_High",
                "Attack",         "PickUp_Sword",
                "PickUp_Gold",    "Jump_NoSword",
                "Jump_Sword",     "JumpEnd_NoSword",
                "JumpEnd_Sword",  "Die",
                "Die_Burn",       "Lose",
                "Lose_Idle",      "Win",
                "Win_NoSword",    "Win_Sword",
                "Rescue_NoSword", "Rescue_Sword",
                "Win/Knight_Win", "Win/Ninja_Win_Sword"}},
    {"Princess", {"Idle", "Die", "Rescue", "Win", "Run", "Attack", "Hit", "Jump", "JumpEnd"}},
    {"Golbin", {"Idle", "Walk", "Run", "Attack", "Die", "Hit", "Jump", "JumpEnd", "Win"}},
    {"GolbinArcher", {"Idle", "Walk", "Run", "Shoot", "Attack", "Die", "Hit", "Jump", "JumpEnd", "Win"}},
    {"Bug", {"Idle", "Crawl", "Run", "Bite", "Attack", "Die", "Hit", "Jump", "JumpEnd", "Win"}},
};

TEST(CharacterRigs, EveryRigLoadsWithAllItsPicturesAndPosesWhatTheGamePlays) {
    AssetsRun a;
    for (const auto& [character, names] : kPlayed) {
        engine::LogCapture logs;
        auto rig = engine::LoadRigData("Rigs/" + character);
        ASSERT_TRUE(rig) << logs.Text();
        for (const auto& slot : rig->slots)
            for (const auto& part : slot.attachments) {
                if (part.sprite.empty()) continue;
                EXPECT_TRUE(a.run->Sprites().Get(part.sprite))
                    << character << " " << slot.name << " " << part.name;
            }
        for (const auto& name : names)
            EXPECT_TRUE(rig->PoseFor(name)) << character << " does not pose " << name;
        // The overlays the game switches on for a frozen or burnt character.
        for (const char* overlay : {"Ice", "Char"}) {
            const int slot = rig->FindSlot(overlay);
            ASSERT_GE(slot, 0) << character << " " << overlay;
            EXPECT_EQ(rig->slots[slot].attachment, -1) << "hidden until switched on";
            EXPECT_GE(rig->slots[slot].FindAttachment(overlay), 0) << character << " " << overlay;
        }
        EXPECT_TRUE(logs.Lines().empty()) << character << ": " << logs.Text();
    }
}

TEST(CharacterRigs, EveryHeroSkinInTheCatalogueDressesTheKnight) {
    AssetsRun a;
    auto rig = engine::LoadRigData("Rigs/Knight");
    ASSERT_TRUE(rig);
    auto heroes =
        engine::JsonValue::Parse(ReadFile(fs::path(PINFALL_ASSETS_DIR) / "HardData/HeroesData.json"));
    ASSERT_TRUE(heroes);
    std::set<std::string> keys;
    if (const engine::JsonValue* list = heroes->Find("Heroes"))
        for (const auto& hero : list->Elements())
            if (const engine::JsonValue* skins = hero.Find("skins"))
                for (const auto& skin : skins->Elements())
                    if (const engine::JsonValue* key = skin.Find("spineKey")) keys.insert(key->String());
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) EXPECT_TRUE(rig->FindSkin(key)) << key;
    // Skins look different from each other: no two dress the knight alike.
    for (const auto& s : rig->skins)
        for (const auto& t : rig->skins) {
            if (&s >= &t || s.name == "default" || t.name == "default") continue;
            EXPECT_FALSE(s.remap == t.remap && s.colors == t.colors) << s.name << " looks like " << t.name;
        }
}

// Skeleton data that names a rig is covered by it: a pose for every animation, a look for
// every skin. (Nothing to check until the data files name their rigs.)
TEST(CharacterRigs, DataFilesThatNameARigAreCoveredByIt) {
    AssetsRun a;
    const fs::path spine = fs::path(PINFALL_ASSETS_DIR) / "Spine";
    int checked = 0;
    if (fs::exists(spine))
        for (const auto& entry : fs::recursive_directory_iterator(spine)) {
            if (entry.path().extension() != ".json") continue;
            const std::string asset =
                fs::relative(entry.path(), PINFALL_ASSETS_DIR).replace_extension().generic_string();
            engine::LogCapture logs;
            auto data = engine::LoadSkeletonData(asset);
            ASSERT_TRUE(data) << asset << ": " << logs.Text();
            if (data->rigPath.empty()) continue;
            ASSERT_TRUE(data->rig) << asset << ": " << logs.Text();
            ++checked;
            for (const auto& anim : data->animations) EXPECT_TRUE(anim.pose) << asset << " " << anim.name;
            for (const auto& skin : data->skins)
                EXPECT_TRUE(data->rig->FindSkin(skin.name)) << asset << " " << skin.name;
        }
    if (checked == 0) GTEST_SKIP() << "no skeleton data names a rig yet";
}

}  // namespace

/*
 * Builds the profile summary as text for a person. ProfileSummary collects name and value pairs in
 * the order they are printed, from SaverData, the heart countdown, the two catalogues and the
 * settings table, and lays them out in one last pass. The records must be loaded into SaverData
 * beforehand, because nothing here loads them. Heroes and pets share one template, Describe, which
 * joins what the profile owns with the names in the catalogue.
 */
#include "profile_summary.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/heroes_hard_data.h"
#include "data/pets_hard_data.h"
#include "data/saver_data.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "paths.h"
#include "profile_settings.h"

namespace {

// "14:59", or "1:02:03" past an hour.
std::string Clock(int64_t seconds) {
    char text[32];
    // Only the leading part goes unpadded: 65 gives 1:05, 3599 gives 59:59 and 3600 gives 1:00:00.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

// A catalogue name, or "#id" for something the catalogue does not list.
template <class Entry>
std::string NameOf(const Entry* entry, int id) {
    // An entry with an empty name is treated like a missing one, so id 7 shows as #7 either way.
    return entry && !entry->name.empty() ? entry->name : "#" + std::to_string(id);
}

std::string Hearts() {
    const int max = Constants::MaxLives();
    const int hearts = SaverData::Heart();
    std::string line = std::to_string(hearts) + " of " + std::to_string(max);
    // Also taken when hearts exceed the maximum; no countdown is looked up then.
    if (hearts >= max) return line + ", full";
    CountDownManager* countdown = CountDownManager::Instance();
    // With no manager the 0 leads to the stored time below as well.
    int64_t next = countdown ? countdown->TimeRemainCountHeart() : 0;
    // A countdown that ticked this very second has not been restarted: the stored rest stands.
    if (next <= 0) next = SaverData::TimeRemainHeart();
    return line + ", next in " + Clock(next);
}

std::string Immunity() {
    const int64_t left = SaverData::TimeImmune();
    return left > 0 ? Clock(left) + " left" : "none";
}

struct Owned {
    std::string current = "none";  // "Knight, skin Squire"
    std::string all;               // "Knight: Knight, Squire; …"
};

// What the profile owns of a catalogue (heroes or pets), in the catalogue's order and names. The
// profile is asked about each catalogue entry, and about the current one, so an id the
// catalogue has lost still shows, as "#id".
template <class Entry, class Info>
Owned Describe(const std::vector<Entry>* catalogue, Info* (*owned)(int id), int currentId) {
    std::vector<int> ids;
    if (catalogue)
        for (const Entry& e : *catalogue) ids.push_back(e.id);
    // Added last and only if the catalogue lacks it, so it is not described twice. A negative id
    // is not added, which leaves current at none when no entry matches.
    if (currentId >= 0 && std::find(ids.begin(), ids.end(), currentId) == ids.end()) ids.push_back(currentId);
    Owned out;
    for (int id : ids) {
        const Info* info = owned(id);
        // Null means the profile has no record for this id. If that is the current id, current
        // stays none.
        if (!info) continue;
        const Entry* entry = nullptr;
        // The first entry with this id gives the name; entry stays null for an id the catalogue
        // lacks, and its skins then show as numbers too.
        if (catalogue)
            for (const Entry& e : *catalogue)
                if (e.id == id && !entry) entry = &e;
        const std::string name = NameOf(entry, id);
        auto skinName = [&](int skin) { return NameOf(entry ? entry->GetSkinData(skin) : nullptr, skin); };
        std::string skins;
        for (int skin : info->listSkins()) skins += (skins.empty() ? "" : ", ") + skinName(skin);
        out.all += (out.all.empty() ? "" : "; ") + name + ": " + (skins.empty() ? "no skins" : skins);
        if (id == currentId) out.current = name + ", skin " + skinName(info->CurrentSkin());
    }
    if (out.all.empty()) out.all = "none";
    return out;
}

}  // namespace

std::string ProfileSummary(const std::string& assetsDir) {
    std::vector<std::pair<std::string, std::string>> lines;
    const int shipped = ShippedLevels(assetsDir);
    // Levels are stored counting from 0 and shown from 1, so a stored 4 prints as 5.
    lines.emplace_back("level", std::to_string(SaverData::Level() + 1) + " (highest unlocked " +
                                    std::to_string(SaverData::LevelUnlocked() + 1) + "; " +
                                    std::to_string(shipped) +
                                    (shipped == 1 ? " level ships)" : " levels ship)"));
    lines.emplace_back("coins", std::to_string(SaverData::Coin()));
    lines.emplace_back("IQ", std::to_string(SaverData::IQ()));
    lines.emplace_back("hearts", Hearts());
    lines.emplace_back("immunity", Immunity());

    // Both catalogues must outlive the Describe calls, which read their lists through pointers;
    // the Owned results hold their own strings. If one fails to load, its list is passed as null
    // and at most the current id is described.
    const std::unique_ptr<HeroesHardData> heroes = HeroesHardData::Load();
    const std::unique_ptr<ListPetsHardData> pets = ListPetsHardData::Load();
    const Owned hero =
        Describe(heroes ? &heroes->Heroes : nullptr, &SaverData::GetHero, SaverData::CurrentHeroSelect());
    lines.emplace_back("hero", hero.current);
    lines.emplace_back("hero skins", hero.all);
    const Owned pet =
        Describe(pets ? &pets->Pets : nullptr, &SaverData::GetPet, SaverData::CurrentPetSelect());
    lines.emplace_back("pet", pet.current);
    lines.emplace_back("pets", pet.all);

    // One line per row, in the table's order and under the very names that --set takes.
    for (const ProfileSetting& s : ProfileSettings()) lines.emplace_back(s.name, SettingValue(s));

    std::string out;
    for (const auto& [name, value] : lines) {
        char head[32];
        // Pads to 14 columns without cutting: sound-volume, at 12 letters, leaves two spaces,
        // while a name of 14 or more would touch its value.
        std::snprintf(head, sizeof head, "%-14s", name.c_str());
        out += head + value + "\n";
    }
    return out;
}

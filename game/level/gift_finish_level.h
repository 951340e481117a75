#pragma once
// The gift bar's authored list, the data asset "HardData/GiftFinishLevel": the gifts in giving
// order, the bar's step for each gift, and the working list the bar actually aims at.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialize.h"
#include "level/gift_action.h"

class GiftFollowLevel {
public:
    std::string announce = "NEW SKIN";  // localisation term of the bar's headline
    std::string sprBorder;              // picture key of the reward shown in the bar
    std::shared_ptr<ActionGiftLevel> action;

    // The action is written as an object naming its kind: {"type": "GiftActionPet", ...}.
    void Fields(engine::Archive& a);
};

class GiftFinishLevel {
public:
    static constexpr const char* Path = "HardData/GiftFinishLevel";

    std::vector<GiftFollowLevel> data;
    std::vector<int> percentGet;      // step for gift index 0, 1, 2 …
    std::vector<int> percentGetLoop;  // steps after percentGet, in a cycle
    int indexAdd = 0;                 // where the designers' InsertNew puts an entry

    // Reads the asset; nullptr (and a log line) when it is missing or malformed. The working
    // list starts as the whole list.
    static std::unique_ptr<GiftFinishLevel> Load(std::string_view path = Path);

    // The working list: the authored list without the skipped rewards.
    std::vector<GiftFollowLevel>& Data() { return listDataUse; }
    const std::vector<GiftFollowLevel>& Data() const { return listDataUse; }
    int NumberGift() const { return static_cast<int>(listDataUse.size()); }

    // The working list becomes the whole authored list again.
    void Reload();
    // Drops from the working list every gift whose reward id is in the saved skip list.
    void UpdateData();
    // The bar's step in percent for a gift index; 0 below 0, the loop steps past the first list.
    int GetPercent(int indexGift) const;

    // Designers' tools.
    void RemoveNullAction();
    void InsertNew();

    void Fields(engine::Archive& a) {
        a.Field("data", data);
        a.Field("percentGet", percentGet);
        a.Field("percentGetLoop", percentGetLoop);
        a.Field("indexAdd", indexAdd);
    }

private:
    std::vector<GiftFollowLevel> listDataUse;
};

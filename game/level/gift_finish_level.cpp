/*
 * Reads the authored gift list from JSON and keeps a filtered copy of it for the bar. Load parses
 * into data and fills the working list through Reload; UpdateData then thins that copy by the
 * saved skip list, and Reload brings the dropped gifts back. The designers' tools edit data alone,
 * so their changes reach the working list at the next Reload.
 */
#include "level/gift_finish_level.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/logs.h"
#include "data/saver_data.h"
#include "engine/json.h"
#include "engine/runtime.h"
#include "engine/templates.h"

void GiftFollowLevel::Fields(engine::Archive& a) {
    a.Field("announce", announce);
    a.Field("sprBorder", sprBorder);
    if (!a.Loading()) {
        if (!action) return;  // absent reads back as none
        if (!a.BeginObject("action")) return;
        std::string kind = action->Kind();
        a.Field("type", kind);
        action->Fields(a);
        a.EndObject();
        return;
    }
    // A pass over references alone must leave here, or the reset below would throw the action
    // away.
    if (a.RefsOnly()) return;
    // Cleared first, so an entry without an action object ends up with none.
    action.reset();
    if (!a.BeginObject("action")) return;
    std::string kind;
    a.Field("type", kind);
    action = ActionGiftLevel::Make(kind);
    if (action)
        action->Fields(a);
    else
        a.Fail("unknown gift action type \"" + kind + "\"");
    a.EndObject();
}

std::unique_ptr<GiftFinishLevel> GiftFinishLevel::Load(std::string_view path) {
    engine::Runtime* run = GameState::Run();
    if (!run) return nullptr;
    auto text = run->Templates().ReadText(path);
    if (!text) return nullptr;
    auto gifts = std::make_unique<GiftFinishLevel>();
    std::string error;
    // Strict: a misspelt member in the hand-written list should be caught, not ignored.
    if (!engine::FromJson(*text, *gifts, &error, true)) {
        Logs::LogErrorFormat("[GiftFinishLevel] {0}: {1}", path, error);
        return nullptr;
    }
    gifts->Reload();
    return gifts;
}

void GiftFinishLevel::Reload() {
    listDataUse = data;
}

void GiftFinishLevel::UpdateData() {
    const auto& skip = SaverData::GiftSkipID();
    // Entries without an action have no id to match and stay.
    std::erase_if(listDataUse, [&](const GiftFollowLevel& g) {
        return g.action && std::find(skip.begin(), skip.end(), g.action->GetID()) != skip.end();
    });
}

int GiftFinishLevel::GetPercent(int indexGift) const {
    const int first = static_cast<int>(percentGet.size());
    if (indexGift < 0) return 0;
    if (indexGift < first) return percentGet[static_cast<size_t>(indexGift)];
    const int loop = static_cast<int>(percentGetLoop.size());
    // Nothing to cycle through: the bar stops filling rather than dividing by zero.
    if (loop == 0) return 0;
    // With 3 first steps and 2 loop steps, gift 6 gives (6 - 3) % 2 = 1, the second loop step.
    return percentGetLoop[static_cast<size_t>((indexGift - first) % loop)];
}

void GiftFinishLevel::RemoveNullAction() {
    std::erase_if(data, [](const GiftFollowLevel& g) { return !g.action; });
}

void GiftFinishLevel::InsertNew() {
    // Kept within the list: with 5 entries, -1 inserts at 0 and 99 at the end.
    const int at = std::clamp(indexAdd, 0, static_cast<int>(data.size()));
    data.insert(data.begin() + at, GiftFollowLevel{});
}

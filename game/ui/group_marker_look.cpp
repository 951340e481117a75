/*
 * Mirrors the IngameProcess on the same object into three images. Refresh pulls its picture key
 * and both fills at Start and on every LateUpdate, so nothing has to notify this component of a
 * change.
 */
#include "ui/group_marker_look.h"

#include <array>
#include <utility>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "level/ingame_process.h"

namespace {
constexpr const char* kFolder = "Sprites/UI/Screens/";
// Keys the level files use for their goals, and a few spellings of the same goals.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kIcons{{
    {"princess", "GoalPrincess"},
    {"enemy", "GoalEnemy"},
    {"goblin", "GoalEnemy"},
    {"golbin", "GoalEnemy"},
    {"chest", "GoalChest"},
    {"gold", "GoalGold"},
    {"coin", "GoalGold"},
    {"hero", "GoalHero"},
    {"knight", "GoalHero"},
}};
}  // namespace

void GroupMarkerLook::Fields(engine::Archive& a) {
    a.Field("icon", icon);
    a.Field("fill", fill);
    a.Field("circle", circle);
}

// The match is exact and case-sensitive, and the first hit wins. "golbin" gives GoalEnemy, while a
// key outside the table falls through to GoalOther.
std::string GroupMarkerLook::GoalIcon(std::string_view key) {
    for (const auto& [name, picture] : kIcons)
        if (name == key) return std::string(kFolder) + std::string(picture);
    return std::string(kFolder) + "GoalOther";
}

void GroupMarkerLook::Refresh() {
    const IngameProcess* marker = GetGameObject().GetComponent<IngameProcess>();
    if (!marker) return;
    if (engine::ui::Image* image = icon.Get()) {
        // An empty key has to be caught here, since GoalIcon would turn it into the GoalOther
        // picture. Only the image is disabled; its game object stays active.
        if (marker->Img().empty()) {
            image->SetEnabled(false);
        } else {
            image->SetEnabled(true);
            image->sprite = GoalIcon(marker->Img());
        }
    }
    if (engine::ui::Image* image = fill.Get()) image->SetFillAmount(marker->ProcessFill());
    if (engine::ui::Image* image = circle.Get()) image->SetFillAmount(marker->CircleFill());
}

/*
 * Paints a group marker from the IngameProcess on the same object: the goal icon by its key, then
 * the two fills. Without that component Paint leaves everything as it is.
 */
#include "ui/group_marker_view.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "level/ingame_process.h"

void GroupMarkerView::Fields(engine::Archive& a) {
    a.Field("icon", icon);
    a.Field("process", process);
    a.Field("circle", circle);
}

// A key with no picture gives an empty string, which Paint takes as the sign to hide the icon.
std::string GroupMarkerView::GoalIcon(std::string_view goal) {
    if (goal == "princess") return "Sprites/UI/Icons/GoalPrincess";
    if (goal == "enemy" || goal == "goblin") return "Sprites/UI/Icons/GoalEnemy";
    if (goal == "chest") return "Sprites/UI/Icons/GoalChest";
    if (goal == "gold" || goal == "coin") return "Sprites/UI/Icons/GoalGold";
    return {};
}

void GroupMarkerView::Paint() {
    auto* marker = GetComponent<IngameProcess>();
    if (!marker) return;
    if (engine::ui::Image* image = icon.Get()) {
        // The test below is true just when the icon's active state is wrong, that is, active
        // without a picture or inactive with one, so SetActive is called only on a change.
        const std::string picture = GoalIcon(marker->Img());
        // A level that is not built yet has no goal to show.
        if (image->GetGameObject().ActiveSelf() == picture.empty())
            image->GetGameObject().SetActive(!picture.empty());
        if (!picture.empty()) image->sprite = picture;
    }
    if (engine::ui::Image* fill = process.Get()) fill->SetFillAmount(marker->ProcessFill());
    if (engine::ui::Image* fill = circle.Get()) fill->SetFillAmount(marker->CircleFill());
}

/*
 * Copies the state of a heart row onto images and a text, one way: nothing is written back to the
 * row. The source is looked up on the same object at every Paint, and its slots and line are only
 * borrowed for that call. Since Paint runs each frame, visibility and text are written only when
 * they differ.
 */
#include "ui/heart_row_view.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/heart_slots.h"
#include "level/life_remain_infor.h"
#include "level/normal_life_shower.h"

void HeartRowView::Fields(engine::Archive& a) {
    a.Field("slots", slots);
    a.Field("countdown", countdown);
}

void HeartRowView::Paint() {
    const HeartSlots* hearts = nullptr;
    const std::string* line = nullptr;
    // LifeRemainInfor wins if both components are present. With neither, the layout is left
    // untouched.
    if (auto* row = GetComponent<LifeRemainInfor>()) {
        hearts = &row->Slots();
        line = &row->TimeRemainText();
    } else if (auto* shower = GetComponent<NormalLifeShower>()) {
        hearts = &shower->Slots();
        line = &shower->TextCountDown();
    }
    if (!hearts) return;
    // Stops at the shorter list: with five images and three hearts, the last two images are left
    // as they are.
    for (size_t i = 0; i < slots.size() && i < hearts->hearts.size(); ++i) {
        engine::ui::Image* image = slots[i].Get();
        if (!image) continue;
        const HeartSlot& slot = hearts->hearts[i];
        // A row not drawn yet has no pictures: the layout's own stay until it is.
        if (!slot.picture.empty()) image->sprite = slot.picture;
        if (image->GetGameObject().ActiveSelf() != slot.visible)
            image->GetGameObject().SetActive(slot.visible);
    }
    if (engine::ui::Text* text = countdown.Get(); text && line && text->GetText() != *line)
        text->SetText(*line);
}

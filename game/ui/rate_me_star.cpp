/*
 * Turns a pointer position into a star choice. CheckStart finds the nearest star, lights the row
 * up to it and then calls the listener, which gets no argument and reads CurrentStar instead, so
 * the choice must be stored before the call.
 */
#include "ui/rate_me_star.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

void RateMeStar::Fields(engine::Archive& a) {
    a.Field("starPick", starPick);
    a.Field("star", star);
}

void RateMeStar::Awake() {
    starNormal.clear();
    // A missing image still adds an empty entry, which keeps both lists on the same index.
    for (const engine::Ref<engine::ui::Image>& s : star) starNormal.push_back(s ? s->sprite : std::string());
}

int RateMeStar::StarClose(engine::Vec2 position) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < star.size(); ++i) {
        const engine::ui::Image* image = star[i].Get();
        const auto* rect = image ? image->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        // Squared distances rank the same as real ones and spare the root. For stars at x 0 and
        // 100, a point at 50 gives 2500 twice, and the strict comparison keeps index 0.
        const float d = (rect->CanvasPivot() - position).SqrMagnitude();
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void RateMeStar::ActiveStar(int index) {
    currentStar = index;
    for (size_t i = 0; i < star.size(); ++i) {
        engine::ui::Image* image = star[i].Get();
        if (!image) continue;
        const bool lit = static_cast<int>(i) <= index;
        // A star whose own picture has not been recorded keeps the one it shows.
        image->sprite = lit ? starPick : (i < starNormal.size() ? starNormal[i] : image->sprite);
    }
}

void RateMeStar::CheckStart(engine::Vec2 position) {
    const int index = StarClose(position);
    if (index < 0) return;
    ActiveStar(index);
    if (actionSelected) actionSelected();
}

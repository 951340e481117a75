/*
 * Copies the view held by ItemGiftPercent into the bar's images and texts. Paint runs on enable
 * and every LateUpdate, so the picture and the texts are written only when they differ from what
 * is shown.
 */
#include "ui/gift_bar_view.h"

#include <filesystem>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/item_gift_percent.h"

void GiftBarView::Fields(engine::Archive& a) {
    a.Field("reward", reward);
    a.Field("percent", percent);
    a.Field("announce", announce);
    a.Field("fill", fill);
}

// The key "Icons/Hero/Ghost" is looked for as Sprites/UI/Icons/Hero/Ghost.svg under the assets
// root, but returned without root or extension. The error argument makes a failed disk query count
// as a missing picture instead of throwing.
std::string GiftBarView::RewardPicture(std::string_view key) const {
    if (key.empty()) return "Sprites/UI/Icons/Gift";
    const std::string own = "Sprites/UI/" + std::string(key);
    std::error_code error;
    if (std::filesystem::exists(GetGameObject().GetRuntime().Options().assetsRoot + "/" + own + ".svg",
                                error))
        return own;
    if (key.find("ImmuneHeart") != std::string_view::npos) return "Sprites/UI/Icons/Shield";
    return "Sprites/UI/Icons/Gift";
}

void GiftBarView::Paint() {
    auto* bar = GetComponent<ItemGiftPercent>();
    if (!bar) return;
    const ItemGiftPercent::View& view = bar->GetView();
    // shownReward starts empty, so the image keeps its own sprite until the first gift with a key
    // appears.
    if (engine::ui::Image* image = reward.Get(); image && view.reward != shownReward) {
        // Looked up once per gift: the disk is asked only when the gift changes.
        shownReward = view.reward;
        image->sprite = RewardPicture(view.reward);
    }
    if (engine::ui::Text* text = percent.Get(); text && text->GetText() != view.percent)
        text->SetText(view.percent);
    if (engine::ui::Text* text = announce.Get(); text && text->GetText() != view.announce)
        text->SetText(view.announce);
    // The slider is in percent and the fill in fractions: 40 gives 0.4.
    if (engine::ui::Image* image = fill.Get()) image->SetFillAmount(view.slider / 100.0f);
}

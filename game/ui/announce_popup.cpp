/*
 * Shows a skin or pet gift and hands it over when the player takes it. InitData stores the gift
 * and the follow-up action, wires the take button and has ShowGift fill in the texts and picture.
 * A tap leads to WatchToGet, which after a short delay records ownership, reports it, equips the
 * gift and closes the popup. The follow-up action runs from Hide, so taking the gift and closing
 * the popup both end there.
 */
#include "ui/announce_popup.h"

#include <algorithm>
#include <filesystem>

#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level_gifts.h"
#include "level/level_manager.h"
#include "services/tracking.h"
#include "ui/no_internet_panel.h"
#include "ui/panel_parts.h"
#include "ui/term.h"

namespace {

// The designers write line breaks in descriptions as a backslash and an n.
std::string WithLineBreaks(std::string text) {
    // Each two-character mark becomes one newline, so the search resumes one place on: with a mark
    // at index 3, the newline sits at 3 and the next search starts at 4.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

}  // namespace

void AnnouncePopup::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("announce", announce);
    a.Field("description", description);
    a.Field("title", title);
    a.Field("imgVideo", imgVideo);
    a.Field("graphic", graphic);
    a.Field("main", main);
    a.Field("btnEquip", btnEquip);
    a.Field("btnClose", btnClose);
    a.Field("noInternet", noInternet);
    a.Field("mainContent", mainContent);
    a.Field("txtEquip", txtEquip);
    a.Field("txtInternet", txtInternet);
}

void AnnouncePopup::Awake() {
    panel_parts::OnTapAlways(btnClose, [this] { Close(); });
}

// Without a tuple only the action, the video icon and the internet strip are set: the ids, texts
// and button wiring stay as they were. Taps are cleared before the new one is added, so showing
// the popup again doesn't stack handlers that would each grant the gift.
void AnnouncePopup::InitData(std::optional<GiftTuple> tuple, std::function<void()> action) {
    actionWhenFinish = std::move(action);
    panel_parts::Show(imgVideo, true);
    if (NoInternetPanel* strip = noInternet.Get()) strip->Close();
    if (!tuple) return;
    std::tie(idMain, idSkin, isHero) = *tuple;
    panel_parts::Show(txtEquip, false);
    panel_parts::Show(txtInternet, true);
    panel_parts::ClearTaps(btnEquip);
    panel_parts::OnTapAlways(btnEquip, [this] { WatchToGet(); });
    ShowGift();
}

// Each lookup tolerates a missing LevelGifts, table or entry: names become empty strings and the
// picture falls back to the gift icon. For a hero the title is built from the skin's name, for a
// pet from the pet's own name, with idSkin choosing just the picture and colour.
void AnnouncePopup::ShowGift() {
    using panel_parts::Localized;
    LevelGifts* gifts = LevelGifts::Instance();
    const SkinInfo* skin = nullptr;
    if (isHero) {
        const HeroesHardData* heroes = gifts ? gifts->Heroes() : nullptr;
        skin = heroes ? heroes->GetSkinDataHero(idMain, idSkin) : nullptr;
        const std::string name = skin ? Localized(*this, skin->name) : std::string();
        titleShown = name + " " + Localized(*this, Term::skin) + " " + Localized(*this, Term::found);
        descriptionShown = Localized(*this, Term::New_skin_unlocked);
    } else {
        const ListPetsHardData* pets = gifts ? gifts->Pets() : nullptr;
        const PetHardData* pet = pets ? pets->GetPetDataID(idMain) : nullptr;
        skin = pets ? pets->GetSkinDataPet(idMain, idSkin) : nullptr;
        titleShown =
            (pet ? Localized(*this, pet->name) : std::string()) + " " + Localized(*this, Term::found);
        descriptionShown =
            pet ? WithLineBreaks(Localized(*this, Term::EffectTerm(pet->descriptionPet))) : std::string();
    }
    panel_parts::SetText(announce, Localized(*this, isHero ? Term::New_skin : Term::New_pet));
    panel_parts::SetText(title, titleShown);
    panel_parts::SetText(description, descriptionShown);
    if (engine::ui::Image* picture = graphic.Get()) {
        // Relative to the hero size: a hero gets 0.4 / 0.4 = 1, a pet 0.5 / 0.4 = 1.25.
        const float scale = (isHero ? HeroScale : PetScale) / HeroScale;
        picture->GetGameObject().GetTransform().SetLocalScale(engine::Vec3{scale, scale, 1});
        std::string sprite = "Sprites/UI/Icons/Gift";
        if (skin && !skin->icon.empty()) {
            std::error_code error;
            const std::string own = "Sprites/UI/" + skin->icon;
            const std::string file = GetGameObject().GetRuntime().Options().assetsRoot + "/" + own + ".svg";
            // The skin's own icon is used only if its file exists under the assets root. The error
            // code overload keeps a file system error from throwing; it counts as not found.
            if (std::filesystem::exists(file, error)) sprite = own;
        }
        picture->sprite = sprite;
    }
    if (engine::ui::Image* backdrop = main.Get(); backdrop && skin) backdrop->SetColor(skin->colorBG);
}

void AnnouncePopup::WatchToGet() {
    panel_parts::Show(mainContent, true);
    if (NoInternetPanel* strip = noInternet.Get()) strip->Close();
    // Taps are dropped before the delay starts, so a second tap during the half second can't
    // schedule a second grant. InitData wires the button again for the next gift.
    panel_parts::ClearTaps(btnEquip);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        TakeDelay,
        [this] {
            panel_parts::Show(txtEquip, true);
            panel_parts::Show(txtInternet, false);
            panel_parts::Show(imgVideo, false);
            // Held by reference, so the erase changes SaverData's own list. A gift that isn't in
            // it is left alone.
            auto& pending = SaverData::GiftHaveNotGot();
            if (LevelGifts* gifts = LevelGifts::Instance()) {
                const int index = gifts->GetIndexGift(idMain, idSkin);
                if (auto it = std::find(pending.begin(), pending.end(), index); it != pending.end())
                    pending.erase(it);
            }
            if (isHero)
                SaverData::BuyHeroSkin(idMain, idSkin);
            else
                SaverData::BuyPetSkin(idMain, idSkin);
            // A hero is reported by skin id and a pet by pet id: hero skin 3 gives "hero_3", pet 2
            // gives "pet_2" whatever its skin.
            const std::string content = isHero ? engine::Format("{0}_{1}", ContentUnlockName::Hero, idSkin)
                                               : engine::Format("{0}_{1}", ContentUnlockName::Pet, idMain);
            Tracking::UnlockContent(SaverData::LevelUnlocked(), content);
            Tracking::AdWatch(SaverData::LevelUnlocked(), content);
            if (LevelManager* levels = panel_parts::Existing<LevelManager>())
                levels->SetAlreadyShowVideo(true);
            Equip();
            Close();
        },
        engine::TimeKind::Real, this);
}

void AnnouncePopup::Equip() {
    if (isHero)
        SaverData::SetCurrentHeroSkin(idMain, idSkin);
    else
        SaverData::SetCurrentPetSkin(idMain, idSkin);
    Close();
}

void AnnouncePopup::Hide(const std::any& data) {
    // Once: a popup hidden twice over (taken, then closed) follows up only the first time.
    if (std::function<void()> action = std::move(actionWhenFinish)) {
        // A moved-from std::function may still hold something, so it is emptied explicitly. Doing
        // this before the call also lets the action set a new follow-up through InitData without
        // losing it.
        actionWhenFinish = nullptr;
        action();
    }
    HeroPanel::Hide(data);
}

void AnnouncePopup::Close() {
    // Equip closes the popup and WatchToGet then calls Close again; an already inactive popup
    // ignores the call.
    if (GetGameObject().ActiveSelf()) panel_parts::Close(*this);
}

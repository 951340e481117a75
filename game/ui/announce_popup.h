#pragma once
// Announces a skin or pet reached on the gift bar and lets the player take it at once.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class NoInternetPanel;

class AnnouncePopup : public HeroPanel {
    ENGINE_COMPONENT(AnnouncePopup)
public:
    // Hero or pet id, skin id, and whether it is a hero skin.
    using GiftTuple = std::tuple<int, int, bool>;
    static constexpr float TakeDelay = 0.5f;
    static constexpr float HeroScale = 0.4f;
    static constexpr float PetScale = 0.5f;

    void Fields(engine::Archive& a) override;

    // action runs when the popup hides, whatever the player chose.
    void InitData(std::optional<GiftTuple> tuple, std::function<void()> action);
    // The take button: the skin is the player's and is worn at once.
    void WatchToGet();
    // Wears the announced skin (or pet) and hides the popup.
    void Equip();
    void Hide(const std::any& data) override;

    int IdMain() const { return idMain; }
    int IdSkin() const { return idSkin; }
    bool IsHero() const { return isHero; }
    const std::string& Title() const { return titleShown; }
    const std::string& Description() const { return descriptionShown; }

protected:
    void Awake() override;

private:
    void Close();
    void ShowGift();

    engine::Ref<engine::ui::Text> announce;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::GameObject> imgVideo;
    // The skin's picture: drawn small for a hero, a little larger for a pet.
    engine::Ref<engine::ui::Image> graphic;
    engine::Ref<engine::ui::Image> main;  // tinted with the skin's own background colour
    engine::Ref<engine::ui::Button> btnEquip;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<NoInternetPanel> noInternet;
    engine::Ref<engine::GameObject> mainContent;
    engine::Ref<engine::GameObject> txtEquip;
    engine::Ref<engine::GameObject> txtInternet;

    std::function<void()> actionWhenFinish;
    int idMain = -1;
    int idSkin = -1;
    bool isHero = false;
    std::string titleShown;
    std::string descriptionShown;
};

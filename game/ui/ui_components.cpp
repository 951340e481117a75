/*
 * Enters the panel, popup, HUD and camera component classes in the registry the caller passes in.
 * The lines hand over types, not objects, and keep no state here. The includes above supply the
 * class definitions that the Register calls are instantiated with, so a new component needs both
 * its header and its own line.
 */
#include "ui/ui_components.h"

#include "core/hero_panel.h"
#include "core/panel.h"
#include "engine/registry.h"
#include "ui/always_face_up.h"
#include "ui/announce_popup.h"
#include "ui/bonus_life_popup.h"
#include "ui/bootstrap.h"
#include "ui/calculate_hero_show.h"
#include "ui/cell_view_select_level.h"
#include "ui/currency_infor.h"
#include "ui/fix_size_camera.h"
#include "ui/game_camera_controller.h"
#include "ui/gift_bar_view.h"
#include "ui/group_marker_look.h"
#include "ui/group_marker_view.h"
#include "ui/hack_mode.h"
#include "ui/heart_row_view.h"
#include "ui/hero_camera.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/ingame_bottom_panel.h"
#include "ui/ingame_panel.h"
#include "ui/ingame_top_panel.h"
#include "ui/item_cell_view.h"
#include "ui/letterbox_sides.h"
#include "ui/logo_scene.h"
#include "ui/no_internet_panel.h"
#include "ui/rate_me.h"
#include "ui/rate_me_star.h"
#include "ui/ray_glow.h"
#include "ui/result_panel.h"
#include "ui/rotate.h"
#include "ui/select_level_panel.h"
#include "ui/setting_popup.h"
#include "ui/shop_panel.h"
#include "ui/transition.h"
#include "ui/ui_manager_system.h"

// A class belongs here when it is a component, marked ENGINE_COMPONENT in its header. Helpers such
// as UtilityRippleButton, which has just a static method, and Term, which holds constants, have no
// line.
void RegisterPanelComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIManagerSystem>();
    // Panel and HeroPanel are registered as types in their own right. Their lines do not stand in
    // for derived classes: ShopPanel adds no members to Panel and SettingPopup extends HeroPanel,
    // yet each is registered under its own type.
    registry.Register<Panel>();
    registry.Register<HeroPanel>();
    registry.Register<Bootstrap>();
    registry.Register<HomePanel>();
    registry.Register<IngamePanel>();
    registry.Register<ResultPanel>();
    registry.Register<SelectLevelPanel>();
    registry.Register<ShopPanel>();
    registry.Register<SettingPopup>();
    registry.Register<RateMe>();
    registry.Register<BonusLifePopup>();
    registry.Register<ImmuneLifePopup>();
    registry.Register<AnnouncePopup>();
    registry.Register<CellViewSelectLevel>();
    registry.Register<ItemCellView>();
    registry.Register<RateMeStar>();
    registry.Register<NoInternetPanel>();
    registry.Register<HeartRowView>();
    registry.Register<GiftBarView>();
    registry.Register<GroupMarkerView>();
    registry.Register<RayGlow>();

    // Boot, home, the HUD and the cameras.
    registry.Register<LogoScene>();
    // Transition is a singleton copied from a template, but it is registered like the other
    // components; its Fields method names the values a template can set.
    registry.Register<Transition>();
    registry.Register<CalculateHeroShow>();
    registry.Register<Rotate>();
    registry.Register<AlwaysFaceUp>();
    registry.Register<IngameTopPanel>();
    registry.Register<IngameBottomPanel>();
    registry.Register<GroupMarkerLook>();
    registry.Register<CurrencyInfor>();
    registry.Register<LetterboxSides>();
    registry.Register<HackMode>();
    registry.Register<HeroCamera>();
    registry.Register<FixSizeCamera>();
    registry.Register<GameCameraController>();
}

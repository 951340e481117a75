#include "ui/ui_components.h"

#include "core/hero_panel.h"
#include "core/panel.h"
#include "engine/registry.h"
#include "ui/announce_popup.h"
#include "ui/bonus_life_popup.h"
#include "ui/bootstrap.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/ingame_panel.h"
#include "ui/rate_me.h"
#include "ui/result_panel.h"
#include "ui/select_level_panel.h"
#include "ui/setting_popup.h"
#include "ui/shop_panel.h"
#include "ui/ui_manager_system.h"

void RegisterPanelComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIManagerSystem>();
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
}

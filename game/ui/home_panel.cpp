#include "ui/home_panel.h"

#include "data/saver_data.h"
#include "level/level_manager.h"
#include "services/admanager.h"
#include "services/tracking.h"
#include "ui/bonus_life_popup.h"
#include "ui/ui_manager_system.h"

void HomePanel::StartGame() {
    if (SaverData::Scenary().empty()) {
        SaverData::SetScenary(RemoteConfigKey::Scenary0);
        Tracking::SendType(SaverData::Scenary());
    }
    UIManagerSystem* ui = UIManagerSystem::Instance();
    if (SaverData::Heart() <= 0) {
        if (ui) {
            if (SaverData::Scenary() == RemoteConfigKey::Scenary2) {
                ui->ShowImmune(true);
            } else {
                ui->Show<BonusLifePopup>({}, ShowType::KeepCurrent);
            }
        }
    } else {
        if (ui) ui->HideAll();
        if (LevelManager* levels = LevelManager::Instance())
            levels->LoadLevel(SaverData::LevelUnlocked(), false, true);
    }
    if (admanager* ads = admanager::Instance()) ads->ShowGenericVideoAd();
}

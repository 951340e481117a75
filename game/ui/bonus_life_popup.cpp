#include "ui/bonus_life_popup.h"

#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "level/life_remain_infor.h"
#include "level/lives_text.h"
#include "services/tracking.h"
#include "ui/ui_manager_system.h"

namespace {
constexpr float kRewardDelay = 0.5f;
}  // namespace

void BonusLifePopup::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("content", content);
    a.Field("thanks", thanks);
    a.Field("remain", remain);
}

void BonusLifePopup::Show(const std::any& data, bool duplicated) {
    HeroPanel::Show(data, duplicated);
    if (engine::GameObject* offer = content.Get()) offer->SetActive(true);
    if (engine::GameObject* done = thanks.Get()) done->SetActive(false);
    header = LivesText::Term("OUT OF LIFE");
    if (LifeRemainInfor* row = remain.Get()) row->UpdateUI();
}

void BonusLifePopup::WatchAds() {
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kRewardDelay,
        [this] {
            Tracking::AdWatch(SaverData::LevelUnlocked(), ContentVideo::FreeLife);
            SaverData::SetHeart(SaverData::Heart() + 1);
            if (engine::GameObject* done = thanks.Get()) done->SetActive(true);
            if (engine::GameObject* offer = content.Get()) offer->SetActive(false);
            header = LivesText::Term("Message");
            message = LivesText::Term("You receive a heart, let's play now");
        },
        engine::TimeKind::Real, this);
}

void BonusLifePopup::Close() {
    UIManagerSystem* ui = UIManagerSystem::Instance();
    const auto open = ui ? ui->ActivingPanels() : std::vector<Panel*>{};
    if (!open.empty() && open.back() == this) {
        ui->Hide<BonusLifePopup>();
    } else {
        Hide({});
    }
}

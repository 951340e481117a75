/*
 * Binds one tile to one level entry and starts that level when the entry is chosen. SetData picks
 * the look, hooks the tap and puts a callback into the entry. A tap only reports to the list
 * through the selected function; the entry's own callback then reaches SelectedChanged, which
 * loads the level or deals with a lack of hearts. Entry and tile can outlive each other, so each
 * link is checked before use.
 */
#include "ui/item_cell_view.h"

#include <string>

#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"
#include "services/admanager.h"
#include "services/tracking.h"
#include "ui/bonus_life_popup.h"
#include "ui/data_select_level.h"
#include "ui/panel_parts.h"
#include "ui/select_level_panel.h"
#include "ui/ui_manager_system.h"

void ItemCellView::Fields(engine::Archive& a) {
    a.Field("levelTxt", levelTxt);
    a.Field("unlockImg", unlockImg);
    a.Field("currentImg", currentImg);
    a.Field("lockImg", lockImg);
    a.Field("btnItem", btnItem);
    a.Field("container", container);
}

ItemCellView::Look ItemCellView::LookFor(int level, int unlocked, int picked) {
    // With level 5 unlocked and no pick, 3 is Played, 5 Current and 6 Locked. With 3 picked, 3
    // becomes Current and 5 turns to Played, since only one tile carries the mark.
    if (picked == -1) {
        if (level < unlocked) return Look::Played;
        return level == unlocked ? Look::Current : Look::Locked;
    }
    if (level == picked) return Look::Current;
    return level <= unlocked ? Look::Played : Look::Locked;
}

void ItemCellView::SetData(int index, const std::shared_ptr<DataSelectLevel>& data,
                           std::function<void(ItemCellView&)> onSelected) {
    selected = std::move(onSelected);
    dataIndex = index;
    panel_parts::Show(container, data != nullptr);
    // A tile can be bound many times, and without this a single tap would run the handler of every
    // earlier binding as well.
    panel_parts::ClearTaps(btnItem);
    if (data) {
        levelInt = data->levelInt;
        look = LookFor(levelInt, SaverData::LevelUnlocked(), SelectLevelPanel::lastLevelPicker());
        const bool playable = look != Look::Locked;
        panel_parts::SetText(levelTxt,
                             playable ? engine::Format("{0:D3}", static_cast<long long>(levelInt + 1)) : "");
        panel_parts::ShowObjectOf(unlockImg, playable);
        panel_parts::ShowObjectOf(currentImg, look == Look::Current);
        panel_parts::ShowObjectOf(lockImg, !playable);
        if (engine::ui::Button* button = btnItem.Get()) button->SetInteractable(playable);
        if (playable) panel_parts::OnTap(btnItem, [this] { OnSelected(); });
    } else {
        look = Look::Empty;
    }

    // The former entry is released only if its callback is still this tile's. Another tile may
    // have taken the entry over since, and clearing it then would cut that tile off.
    if (auto old = _data.lock(); old && old != data && old->changedBy == this) {
        old->selectedChanged = nullptr;
        old->changedBy = nullptr;
    }
    // Stored before the null check, so an emptied tile also forgets its former entry.
    _data = data;
    if (!data) return;
    engine::Ref<ItemCellView> self(this);
    data->selectedChanged = [self](bool value) {
        if (ItemCellView* tile = self.Get()) tile->SelectedChanged(value);
    };
    data->changedBy = this;
    // An entry that is already selected acts at once on binding, just as if it had been chosen
    // now.
    SelectedChanged(data->Selected());
}

void ItemCellView::OnDestroy() {
    if (auto entry = _data.lock(); entry && entry->changedBy == this) {
        entry->selectedChanged = nullptr;
        entry->changedBy = nullptr;
    }
}

void ItemCellView::OnSelected() {
    if (selected) selected(*this);
    if (admanager* ads = admanager::Instance()) ads->ShowGenericVideoAd();
}

void ItemCellView::SelectedChanged(bool isSelected) {
    if (!isSelected) return;
    // An unset scenary gets its default and is reported before the branches below compare it.
    if (SaverData::Scenary().empty()) {
        SaverData::SetScenary(RemoteConfigKey::Scenary0);
        Tracking::SendType(SaverData::Scenary());
    }
    UIManagerSystem* ui = UIManagerSystem::Instance();
    // With a heart left, the panels are hidden and the level loads. Without one, the scenary
    // decides between the bonus life popup and ShowImmune.
    if (SaverData::Heart() > 0) {
        if (ui) ui->HideAll();
        if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(levelInt, false, true);
    } else if (SaverData::Scenary() != RemoteConfigKey::Scenary2) {
        Morvo::Logs::Log("Show popup");
        if (ui) ui->Show<BonusLifePopup>({}, ShowType::KeepCurrent);
    } else if (ui) {
        ui->ShowImmune(true);
    }
    // The pick is remembered even when no heart let the level start, and LookFor marks it at the
    // next binding.
    SelectLevelPanel::lastLevelPicker() = levelInt;
}

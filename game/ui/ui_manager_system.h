#pragma once
// The game's panel manager: the HUD when a level starts, the result screen when it ends, the
// rating, immunity and gift popups, and the input lock screens consult while a result or an
// advert break is in progress.
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "core/event_key.h"
#include "core/screen_flow.h"
#include "core/ui_panels.h"
#include "engine/game_object.h"
#include "engine/object.h"

class UIManagerSystem : public UIPanels<UIManagerSystem> {
    ENGINE_COMPONENT(UIManagerSystem)
public:
    // Not a thread lock: a gate screens check before reacting to a tap.
    static bool IsLock() { return ScreenFlow::IsLock(); }
    static void SetIsLock(bool value) { ScreenFlow::SetIsLock(value); }

    void Fields(engine::Archive& a) override;

    void StartNewGame(const EventKey::StartNewLevel& data);
    void FinishLevel(const EventKey::EndGame& data);
    void ShowResult(const EventKey::EndGame& data);
    void PlaySound(bool isWin);
    void ShowRateMe();
    void ShowImmune(bool isChangeValueImmune);
    // tuple: hero or pet id, skin id, is a hero skin. action runs when the popup hides.
    void ShowAnnounceGift(std::optional<std::tuple<int, int, bool>> tuple, std::function<void()> action);

    // The cross-promotion panel's buttons; nothing in the game presses them yet.
    void LumoClose();
    void LumoExit();
    void LumoLink();

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> lumo;
    engine::Ref<engine::GameObject> closeButton;
    std::string lumoLink;  // the other app's store page
    bool listening = false;
};

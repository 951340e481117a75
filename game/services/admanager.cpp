#include "services/admanager.h"

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

admanager* admanager::Instance() {
    return GameState::Get<Slot>().instance.Get();
}

engine::Ref<admanager>& admanager::OwnSlot() {
    return GetGameObject().GetRuntime().State().Get<Slot>().instance;
}

void admanager::Awake() {
    engine::Ref<admanager>& instance = OwnSlot();
    if (admanager* current = instance.Get(); current && current != this) {
        GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
        return;
    }
    instance = this;
    GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject());
}

void admanager::OnDestroy() {
    engine::Ref<admanager>& instance = OwnSlot();
    if (instance.Id() == Id()) instance.Reset();
}

void admanager::ShowGenericVideoAd() {
    Morvo::Logs::Log("[admanager] full-screen advert asked for");
}

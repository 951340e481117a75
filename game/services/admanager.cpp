#include "services/admanager.h"

#include "core/morvo_logs.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

void admanager::Awake() {
    if (admanager* current = instance.Get(); current && current != this) {
        GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
        return;
    }
    instance = this;
    GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject());
}

void admanager::OnDestroy() {
    if (instance.Id() == Id()) instance.Reset();
}

void admanager::ShowGenericVideoAd() {
    Morvo::Logs::Log("[admanager] full-screen advert asked for");
}

#pragma once
// The advertising façade: full-screen adverts and rewarded videos. One instance, kept across
// scenes; callers reach it through Instance() and carry on when there is none.
//
// No advertising network is wired in yet, so a request is only written to the log.
#include "engine/component.h"
#include "engine/object.h"

class admanager : public engine::Component {
    ENGINE_COMPONENT(admanager)
public:
    static admanager* Instance();

    // Shows a full-screen advert when one is loaded; nothing waits for it.
    void ShowGenericVideoAd();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Slot {
        engine::Ref<admanager> instance;
    };
    engine::Ref<admanager>& OwnSlot();
};

#pragma once
// Subscribed from creation until destruction.
#include "core/event_listener_base.h"

namespace Morvo {

class EventDestroyListener : public Observer::EventListenerBase {
    ENGINE_COMPONENT_NAMED(EventDestroyListener, "Morvo.EventDestroyListener")

protected:
    void Awake() override { Listen(true); }
    void OnDestroy() override { Listen(false); }
};

}  // namespace Morvo

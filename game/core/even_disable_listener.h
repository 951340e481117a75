/*
 * Pairs OnEnable with Listen(true) and OnDisable with Listen(false), so enabling the component
 * again calls Listen(true) again.
 */
#pragma once
// Subscribed while enabled.
#include "core/event_listener_base.h"

namespace Morvo {

class EvenDisableListener : public Observer::EventListenerBase {
    ENGINE_COMPONENT_NAMED(EvenDisableListener, "Morvo.EvenDisableListener")

protected:
    void OnEnable() override { Listen(true); }
    void OnDisable() override { Listen(false); }
};

}  // namespace Morvo

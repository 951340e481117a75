/*
 * Creates the hub's observer on first request and returns that same one afterwards.
 */
#include "core/event_dispatcher.h"

namespace Morvo {

Observer::ParamsEventObserver& EventDispatcher::ParamsEventObserver() {
    if (!paramsEventObserver) paramsEventObserver = std::make_unique<Observer::ParamsEventObserver>();
    return *paramsEventObserver;
}

}  // namespace Morvo

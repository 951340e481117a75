#include "core/networks_callback.h"

#include "engine/runtime.h"
#include "engine/scheduler.h"

namespace Morvo::Networks {

void Callback::Call(std::function<void()> handler, float delayTime) {
    if (!handler) return;
    if (engine::Runtime* runtime = engine::Runtime::Current())
        runtime->GetScheduler().Delay(delayTime, std::move(handler), engine::TimeKind::Real);
}

}  // namespace Morvo::Networks

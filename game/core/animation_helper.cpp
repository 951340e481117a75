/*
 * Guards the start of an animation and the subscription to named events, so callers may pass a
 * null state.
 */
#include "core/animation_helper.h"

#include "engine/skeleton.h"

namespace Helper {

engine::TrackEntry* AnimationHelper::PlayAnimation(engine::AnimationState* state, int track,
                                                   const std::string& animName, bool isLoop) {
    if (!state || track < 0 || animName.empty()) return nullptr;
    return state->SetAnimation(track, animName, isLoop);
}

void AnimationHelper::AddEvent(engine::AnimationState* state, const std::string& eventName,
                               std::function<void()> onEvent) {
    if (!state || eventName.empty()) return;
    // The handler keeps its own copies because it runs after this call has returned. Each call
    // appends another, so subscribing twice runs onEvent twice per event.
    state->Event.push_back(
        [eventName, onEvent = std::move(onEvent)](engine::TrackEntry&, const engine::AnimationEvent& e) {
            if (e.name == eventName && onEvent) onEvent();
        });
}

}  // namespace Helper

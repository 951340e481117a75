#pragma once
// Two guards over the skeletal animation state that characters, pets and story actors share.
#include <functional>
#include <string>

namespace engine {
class AnimationState;
struct TrackEntry;
}  // namespace engine

namespace Helper {

class AnimationHelper {
public:
    // Plays animName on the track; nothing without a state, with a negative track or an empty
    // name. Returns the new entry (nullptr when nothing was played).
    static engine::TrackEntry* PlayAnimation(engine::AnimationState* state, int track,
                                             const std::string& animName, bool isLoop);
    // Calls onEvent for every animation event named exactly eventName. Never unsubscribed: the
    // handler lives as long as the state.
    static void AddEvent(engine::AnimationState* state, const std::string& eventName,
                         std::function<void()> onEvent);
};

}  // namespace Helper

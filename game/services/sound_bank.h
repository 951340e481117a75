#pragma once
// The run's sounds by name, each made once from its recipe the first time something names it.
// Clips live as long as the run's state, which outlasts every source that plays them.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/audio_clip.h"

namespace engine {
class Runtime;
}

class SoundBank {
public:
    // That run's bank.
    static SoundBank& Of(engine::Runtime& runtime);

    // nullptr for a name no recipe has.
    AudioClip* Get(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};

/*
 * Finds a clip by name in the run's shared map, creating it from its recipe on the first request.
 */
#include "services/sound_bank.h"

#include "engine/runtime.h"
#include "services/synth/sound_library.h"

SoundBank& SoundBank::Of(engine::Runtime& runtime) {
    return runtime.State().Get<SoundBank>();
}

AudioClip* SoundBank::Get(std::string_view name) {
    if (auto found = clips.find(name); found != clips.end()) return found->second.get();
    const synth::Recipe* recipe = synth::FindRecipe(name);
    // A miss is not stored, so an unknown name is searched for again on each request.
    if (!recipe) return nullptr;
    return clips.emplace(std::string(name), std::make_unique<AudioClip>(*recipe)).first->second.get();
}

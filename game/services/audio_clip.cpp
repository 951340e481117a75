/*
 * Takes a sound's name and length from its recipe and declares it to the audio backend once, on
 * first use.
 */
#include "services/audio_clip.h"

#include "engine/platform.h"
#include "services/synth/sound_library.h"

AudioClip::AudioClip(const synth::Recipe& recipe) : recipe(&recipe), name(recipe.name) {}

size_t AudioClip::SampleCount() const {
    return recipe->SampleCount();
}

double AudioClip::Length() const {
    return double(SampleCount()) / synth::kRate;
}

int AudioClip::BackendId(engine::Audio& audio) {
    if (id == -2) {
        // The callback holds the recipe rather than this clip, so rendering later does not depend
        // on the clip object.
        const synth::Recipe* r = recipe;
        id = audio.LoadClipOnDemand(name, SampleCount(), [r] { return synth::Render(*r); });
    }
    return id;
}

/*
 * Makes the audio source, sound manager and advert components known to the registry it is given.
 */
#include "services/service_components.h"

#include "engine/registry.h"
#include "services/admanager.h"
#include "services/audio_source.h"
#include "services/sound_manager.h"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<SoundManager>();
    registry.Register<admanager>();
}

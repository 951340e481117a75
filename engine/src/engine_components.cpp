/*
 * Gathers the registration of the engine's components in one call, so that the registry can create
 * them by type name, as GameObject::AddComponent asks it to.
 */
#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/skeleton.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/ui.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<SpriteRenderer>();
    RegisterSkeletonComponents(registry);
    RegisterPhysicsComponents(registry);
    ui::RegisterUiComponents(registry);
    RegisterParticleComponents(registry);
}

}  // namespace engine

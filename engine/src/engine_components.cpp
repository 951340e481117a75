#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/skeleton.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    RegisterSkeletonComponents(registry);
    RegisterPhysicsComponents(registry);
}

}  // namespace engine

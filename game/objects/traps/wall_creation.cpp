#include "objects/traps/wall_creation.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"

void WallCreation::Fields(engine::Archive& a) {
    a.Field("Wall", Wall);
    a.Field("Corner", Corner);
    a.Field("container", container);
    a.Field("pointChild", pointChild);
    a.Field("Vector2s", Vector2s);
}

void WallCreation::UpdatePoint() {
    if (engine::Transform* second = GetTransform().GetChild(1)) pointChild = &second->Owner();
}

void WallCreation::AddPoint() {
    if (engine::GameObject* marker = pointChild.Get())
        Vector2s.push_back(marker->GetTransform().LocalPosition().XY());
}

void WallCreation::ClearAll() {
    engine::GameObject* holder = container.Get();
    if (!holder) return;
    // Copied first: destroying a child takes it out of the list being walked.
    const std::vector<engine::Transform*> built = holder->GetTransform().Children();
    for (engine::Transform* child : built) GetGameObject().GetRuntime().DestroyImmediate(&child->Owner());
}

void WallCreation::Creation() {
    // The walls along the path are laid by hand from the points; the tool only keeps them.
}

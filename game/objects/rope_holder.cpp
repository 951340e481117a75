/*
 * Gathers the ropes and the first other ObjectInGame below the holder, then binds the ropes last,
 * because each asks the holder for that object.
 */
#include "objects/rope_holder.h"

#include "objects/rope.h"

void ObjectInGameRope::GetRef() {
    ropes.clear();
    for (Rope* rope : GetGameObject().GetComponentsInChildren<Rope>()) ropes.emplace_back(rope);
    objectArchon.Reset();
    for (ObjectInGame* candidate : GetGameObject().GetComponentsInChildren<ObjectInGame>()) {
        if (candidate == this) continue;
        objectArchon = candidate;
        break;
    }
    for (auto& rope : ropes)
        if (Rope* r = rope.Get()) r->Initialized(this);
}

/*
 * Gives level objects their shared behaviour: reporting a required action, testing for a fall, and
 * searching the level templates for a type. The first two depend on the activeRequired and rb2d
 * fields, which Fields exposes to the archive.
 */
#include "objects/object_in_game.h"

#include <cstdio>
#include <string>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/runtime.h"
#include "engine/templates.h"

void ObjectInGame::Fields(engine::Archive& a) {
    a.Field("rb2d", rb2d);
    a.Field("PointDrag", PointDrag);
    a.Field("activeRequired", activeRequired);
}

void ObjectInGame::ActiveObject() {
    if (!activeRequired) return;
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ActiveObject{&GetGameObject(), true});
}

bool ObjectInGame::IsMoveDown() const {
    engine::Rigidbody2D* body = rb2d.Get();
    // The small margin keeps a body that is resting or barely drifting, say at -0.005, from
    // counting as falling. Without a body the answer is false.
    return body && body->Velocity().y < -0.01f;
}

void ObjectInGame::FindOnLevel() {
    engine::Runtime& rt = GetGameObject().GetRuntime();
    std::string found;
    int levels = 0;
    for (int n = 1; n <= 500; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Levels/Lv_%03d", n);
        // Level numbers may have gaps, so a missing name such as Levels/Lv_007 is skipped and the
        // scan goes on to 500.
        if (!rt.Templates().Exists(name)) continue;
        engine::GameObject* level = rt.Templates().Load(name);
        if (!level) continue;
        ++levels;
        for (auto* c : level->GetComponentsInChildren<engine::Component>(true))
            if (std::string(c->TypeName()) == TypeName()) {
                found += " " + level->Name();
                // One match is enough; going on would list the same level again for each further
                // component of this type.
                break;
            }
    }
    Logs::Log("Load object " + Name() + " (type " + TypeName() + ") on " + std::to_string(levels) +
              " level:" + "\n" + "Levels: " + found);
}

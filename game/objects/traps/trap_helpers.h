#pragma once
// What the traps share: layer masks stored as their numbers, and the tests they make on what
// enters them.
#include <cstdint>
#include <string_view>

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/rigidbody2d.h"
#include "engine/serialize.h"

namespace Traps {

inline void MaskField(engine::Archive& a, const char* key, engine::LayerMask& mask) {
    int64_t value = mask.value;
    a.Field(key, value);
    mask.value = static_cast<uint32_t>(value);
}

// True when the collider's body, or the collider's own object without one, carries the tag.
inline bool BodyTagged(const engine::Collider2D& c, std::string_view tag) {
    if (const engine::Rigidbody2D* body = c.AttachedRigidbody()) return body->CompareTag(tag);
    return c.CompareTag(tag);
}

// Scenery the level never moves: floors and walls, and anything riding a static body. A trap
// resting on the floor must not take the floor for a foot.
inline bool FlaggedStatic(const engine::Collider2D& c) {
    const int ground = engine::LayerFromName("Ground");
    const engine::GameObject& g = c.GetGameObject();
    if (g.CompareTag("Ground") || g.Layer() == ground) return true;
    const engine::Rigidbody2D* body = c.AttachedRigidbody();
    return body && body->BodyType() == engine::RigidbodyType2D::Static;
}

}  // namespace Traps

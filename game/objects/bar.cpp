#include "objects/bar.h"

#include <cmath>

#include "engine/layers.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace {
// Flat pins hold their load on a deep box under the picture's line; upright and thick ones on a
// thin box centred on it.
constexpr float kThinBox = 0.2f;
constexpr float kDeepBox = 0.75f;
constexpr float kDeepBoxShift = 0.275f;
constexpr float kSolidStart = 0.62f;    // the solid box starts this far behind the segment's origin
constexpr float kBlockerStart = 0.42f;  // and the blocker and gas boxes this far
constexpr float kBlockerThickness = 0.2f;
constexpr float kGasBoxHeight = 1;
constexpr float kMovingThickness = 0.6f;
}  // namespace

void Bar::Fields(engine::Archive& a) {
    a.Field("sprRenderer", sprRenderer);
    a.Field("boxCollision", boxCollision);
    a.Field("barBlockGas", barBlockGas);
    a.Field("forCollision", forCollision);
}

bool Bar::IsUpright() const {
    const float z = GetTransform().EulerAngles().z;
    return (z > 60 && z < 120) || (z > 240 && z < 300);
}

void Bar::UpdateSize(engine::Vec2 size, bool isThick) {
    // The plank keeps the thickness its picture was given and takes the segment's length, from
    // where the picture object stands (the solid box's start).
    if (engine::GameObject* picture = sprRenderer.Get())
        if (auto* sr = picture->GetComponent<engine::SpriteRenderer>()) {
            sr->size = {size.x, sr->size.y > 0 ? sr->size.y : sr->DrawnSize().y};
            sr->offset = {size.x * 0.5f, sr->offset.y};
        }
    const float z = GetTransform().EulerAngles().z;
    float t = kThinBox, y0 = 0;
    if (isThick) {
        t = kThinBox;
    } else if (z >= 300 || z <= 60) {
        t = kDeepBox;
        y0 = -kDeepBoxShift;
    } else if ((z > 60 && z < 120) || (z > 240 && z < 300)) {
        t = kThinBox;
    } else {
        t = kDeepBox;
        y0 = kDeepBoxShift;
    }
    // Placed from the new length: levels set sizes in data with no editor pass to settle the box.
    if (engine::BoxCollider2D* box = boxCollision.Get()) {
        box->SetSize({size.x, t});
        box->SetOffset({size.x * 0.5f - kSolidStart, y0});
    }

    if (!forCollision) {
        engine::GameObject* block = GetGameObject().GetRuntime().CreateObject("ForBlockBar", &GetTransform());
        block->GetTransform().SetLocalScale(engine::Vec3::One());
        block->GetTransform().SetLocalPosition(engine::Vec3::Zero());
        block->GetTransform().SetLocalRotation(engine::Quat::Identity());
        block->SetLayer(engine::LayerFromName("ForBarCollision"));
        forCollision = block->AddComponent<engine::BoxCollider2D>();
    }
    forCollision->SetSize({size.x, kBlockerThickness});
    forCollision->SetOffset({size.x * 0.5f - kBlockerStart, 0});

    if (engine::BoxCollider2D* gas = barBlockGas.Get()) {
        const float solidWidth = boxCollision ? boxCollision->Size().x : size.x;
        gas->SetSize({size.x, kGasBoxHeight});
        gas->SetOffset({solidWidth * 0.5f - kBlockerStart, 0});
    }
}

void Bar::IncreaseSize() {
    if (!IsUpright() || !boxCollision || !forCollision) return;
    sizeBefore = forCollision->Size().y;
    boxCollision->SetSize({forCollision->Size().x, kMovingThickness});
}

void Bar::DecreaseSize() {
    if (!IsUpright() || !boxCollision || !forCollision || sizeBefore <= 0) return;
    boxCollision->SetSize({forCollision->Size().x, sizeBefore});
}

void Bar::DeactiveBlock() {
    if (engine::BoxCollider2D* box = boxCollision.Get()) box->GetGameObject().SetActive(false);
}

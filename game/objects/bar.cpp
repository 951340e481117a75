#include "objects/bar.h"

#include <cmath>

#include "engine/layers.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "objects/palette.h"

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
// A bar's picture is laid out with a margin around the plank; this much of its width is wood.
constexpr float kPlankShare = 0.3f;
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
    pictureSize = {size.y, size.x};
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

void Bar::Draw(engine::Renderer& r) {
    engine::GameObject* picture = sprRenderer.Get();
    if (!picture || !picture->ActiveInHierarchy()) return;
    const engine::Transform& tf = picture->GetTransform();
    const engine::Vec3 scale = tf.LossyScale();
    const engine::Vec2 axis = tf.Up().XY().Normalized();
    const float length = pictureSize.y * std::fabs(scale.y);
    const float thickness = pictureSize.x * kPlankShare * std::fabs(scale.x);
    if (length <= 0 || thickness <= 0) return;
    const engine::Vec2 centre = tf.Position().XY() + axis * (length * 0.5f);
    const float angle = std::atan2(axis.y, axis.x) * engine::kRad2Deg;
    // A plank: dark rim, body, a lighter grain line along it.
    r.FillRect(centre, {length, thickness}, angle, Palette::WoodDark);
    r.FillRect(centre, {length - 0.06f, thickness - 0.06f}, angle, Palette::Wood);
    const engine::Vec2 across{-axis.y, axis.x};
    r.FillRect(centre + across * (thickness * 0.18f), {length - 0.2f, thickness * 0.12f}, angle,
               Palette::WoodLight);
}

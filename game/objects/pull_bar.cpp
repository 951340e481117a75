#include "objects/pull_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "core/pool_manager.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "objects/bar.h"
#include "objects/palette.h"
#include "services/sound_manager.h"

namespace {
constexpr float kTapDistance = 0.5f;  // a release closer than this to the press is a tap
constexpr float kPullDistance = 5;
constexpr float kPullTime = 0.5f;
constexpr float kBumpTime = 0.5f;
constexpr float kFlashTime = 0.05f;
constexpr float kImpactLife = 1;
constexpr int kPictureOrder = 3;
// cos 90° in floats is not quite 0: an upright pin must still take a swipe either way.
constexpr float kUprightSlack = 1e-4f;

float PingPong(float t, float length) {
    const float m = std::fmod(t, 2 * length);
    return m <= length ? m : 2 * length - m;
}

engine::Color Tinted(engine::Color c, engine::Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}
}  // namespace

void PullBar::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("status", status);
    a.Field("effectImpact", effectImpact);
    a.Field("colorimpact", colorimpact);
    int64_t mask = layerBlock.value;  // a layer mask is stored as its number
    a.Field("layerBlock", mask);
    layerBlock.value = static_cast<uint32_t>(mask);
    a.Field("sizeBar", sizeBar);
    a.Field("capsuleCollider", capsuleCollider);
    a.Field("subPullBar", subPullBar);
    a.Field("renderer", renderer);
    a.Field("isThick", isThick);
    a.Field("immuneActive", immuneActive);
}

void PullBar::AssignAction(std::function<void()> callback) {
    if (callback) actionWhenPull.push_back(std::move(callback));
}

void PullBar::UnAssignAction() {
    actionWhenPull.clear();
}

void PullBar::Start() {
    if (engine::GameObject* effect = effectImpact.Get())
        if (PoolManager* pool = PoolManager::Instance()) pool->CreatePool(effect, 1);
    WasOut = false;
    selected = false;
    UpdateSize(sizeBar);
    if (engine::GameObject* picture = renderer.Get()) {
        curScale = picture->GetTransform().LocalScale();
        curPos = picture->GetTransform().Position();
        curRotation = picture->GetTransform().Rotation();
    }
    layerBlock = engine::LayerMask::GetMask({"ForBarCollision"});
    // The tap area sits in front of everything the pin holds; its physical part keeps its depth.
    engine::Transform& tf = GetTransform();
    tf.SetLocalPosition(tf.LocalPosition() - engine::Vec3::Forward());
    if (engine::GameObject* sub = subPullBar.Get()) sub->GetTransform().Translate(engine::Vec3::Forward());
    sortingOrder = kPictureOrder;
}

void PullBar::UpdateSize(engine::Vec2 size) {
    if (engine::CapsuleCollider2D* capsule = capsuleCollider.Get()) {
        capsule->SetSize(size);
        capsule->SetOffset({size.x * 0.5f, 0});
    }
    for (Bar* bar : GetGameObject().GetComponentsInChildren<Bar>(true)) bar->UpdateSize(size, isThick);
}

void PullBar::FixedUpdate() {
    if (!selected) return;
    engine::GameObject* picture = renderer.Get();
    if (!picture) return;
    const float p = PingPong(0.5f * static_cast<float>(engine::GameTime().fixedTime), 0.2f);
    picture->GetTransform().SetLocalScale(curScale * (1.1f - p));
}

void PullBar::OnPointerDown(const engine::PointerEvent& ev) {
    touchLast = ev.world;
    selected = true;
}

void PullBar::OnPointerUp(const engine::PointerEvent& ev) {
    selected = false;
    if (engine::GameObject* picture = renderer.Get()) picture->GetTransform().SetLocalScale(curScale);
    if (status != Status::Idle) return;
    const engine::Vec2 d = ev.world - touchLast;
    const float along = d.Normalized().x * GetTransform().Right().x * GetTransform().LocalScale().x;
    const bool pull = d.Magnitude() <= kTapDistance || along <= kUprightSlack;
    if (!pull) return;
    MoveOut();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::DrawKey, PlaySoundType::Override);
}

void PullBar::MoveOut() {
    // A pin on its way out is past every test: it only notes the release again. (Testing it again
    // would snap its picture back to where the pin started.)
    if (Leaving()) {
        WasOut = true;
        return;
    }
    if (CheckBlock()) return;
    WasOut = true;
    ActiveObject();
    if (immuneActive) Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ImmuneActive{});
    if (!actionWhenPull.empty()) {
        Logs::Log("call for: " + Name());
        // A callback may clear the list (a pet leaving unsubscribes itself).
        const std::vector<std::function<void()>> calls = actionWhenPull;
        for (const auto& call : calls) call();
    }
    engine::Transform& tf = GetTransform();
    engine::Ref<engine::GameObject> sub = subPullBar;
    moveTween = GetGameObject()
                    .GetRuntime()
                    .GetTweens()
                    .Move(GetGameObject(), tf.Position() - tf.Right() * kPullDistance, kPullTime)
                    .OnComplete([sub] {
                        if (engine::GameObject* s = sub.Get()) s->SetActive(false);
                    });
}

bool PullBar::CheckBlock() {
    engine::Transform& tf = GetTransform();
    const engine::Vec2 origin = tf.Position().XY();
    const engine::Vec2 direction = (-tf.Right()).XY().Normalized();
    const float length = sizeBar.x * std::fabs(tf.LossyScale().x);
    std::vector<engine::RaycastHit2D> hits =
        engine::Physics2D::RaycastAll(origin, direction, length, layerBlock);

    if (engine::GameObject* picture = renderer.Get()) {
        GetGameObject().GetRuntime().GetTweens().Kill(picture);
        picture->GetTransform().SetPosition(curPos);
        picture->GetTransform().SetRotation(curRotation);
        tint = engine::Color::White();  // a flash cut short must not leave the pin red
    }

    for (const engine::RaycastHit2D& hit : hits) {
        if (!hit.transform) continue;
        PullBar* other = hit.transform->Owner().GetComponentInParent<PullBar>();
        if (other && (other->WasOut || other == this)) continue;
        Bump(hit.point);
        return true;
    }
    return false;
}

void PullBar::Bump(engine::Vec2 at) {
    engine::GameObject* picture = renderer.Get();
    if (!picture) return;
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    engine::Ref<PullBar> self(this);
    const engine::Vec3 point{at.x, at.y, 0};
    tweens.Move(*picture, point, kBumpTime).SetEase(engine::Ease::InQuad).OnComplete([self, point] {
        PullBar* pin = self.Get();
        if (!pin) return;
        engine::GameObject* pic = pin->renderer.Get();
        if (!pic) return;
        engine::Runtime& rt = pin->GetGameObject().GetRuntime();
        engine::Tweens& tw = rt.GetTweens();
        if (engine::GameObject* effect = pin->effectImpact.Get()) {
            if (PoolManager* pool = PoolManager::Instance()) {
                engine::Ref<engine::GameObject> spark = pool->Spawn(effect, point);
                tw.DelayedCall(kImpactLife, [spark] {
                      if (engine::GameObject* s = spark.Get())
                          if (PoolManager* p = PoolManager::Instance()) p->Recycle(s);
                  }).SetUpdate(engine::TimeKind::Real);
            }
        }
        auto getTint = [self] { return self ? self->tint : engine::Color::White(); };
        auto setTint = [self](engine::Color c) {
            if (PullBar* p = self.Get()) p->tint = c;
        };
        tw.ColorTo(getTint, setTint, pin->colorimpact, kFlashTime)
            .SetTarget(pic)
            .OnComplete([&tw, getTint, setTint, pic = engine::Ref<engine::GameObject>(pic)] {
                if (engine::GameObject* g = pic.Get())
                    tw.ColorTo(getTint, setTint, engine::Color::White(), kFlashTime).SetTarget(g);
            });
        tw.Move(*pic, pin->curPos, kBumpTime);
    });
}

void PullBar::Draw(engine::Renderer& r) {
    engine::GameObject* picture = renderer.Get();
    const engine::Transform& tf = picture ? picture->GetTransform() : GetTransform();
    if (picture && !picture->ActiveInHierarchy()) return;
    const engine::Vec3 scale = tf.LossyScale();
    const engine::Vec2 axis = tf.Right().XY().Normalized();
    const engine::Vec2 across{-axis.y, axis.x};
    const engine::Vec2 base = tf.Position().XY();
    const float length = sizeBar.x * std::fabs(scale.x);
    const float thick = sizeBar.y * std::fabs(scale.y);
    const float handle = thick * 0.5f;
    const float shaft = thick * 0.4f;
    const float angle = std::atan2(axis.y, axis.x) * engine::kRad2Deg;

    // Shaft from the handle to a pointed tip, the end that goes in first.
    const float tipLength = std::min(shaft * 1.6f, length * 0.2f);
    const engine::Vec2 shaftStart = base + axis * handle;
    const engine::Vec2 shaftEnd = base + axis * (length - tipLength);
    const float shaftLength = (shaftEnd - shaftStart).Magnitude();
    const engine::Vec2 shaftMid = (shaftStart + shaftEnd) * 0.5f;
    r.FillRect(shaftMid, {shaftLength, shaft}, angle, Tinted(Palette::SteelDark, tint));
    r.FillRect(shaftMid, {shaftLength, shaft * 0.6f}, angle, Tinted(Palette::Steel, tint));
    r.FillRect(shaftMid + across * (shaft * 0.15f), {shaftLength, shaft * 0.15f}, angle,
               Tinted(Palette::SteelLight, tint));
    r.FillPolygon(
        {shaftEnd + across * (shaft * 0.5f), base + axis * length, shaftEnd - across * (shaft * 0.5f)},
        Tinted(Palette::SteelDark, tint));

    // The handle: a red ring the player grabs, at the end that comes out first.
    const engine::Vec2 ring = base + axis * handle;
    r.FillCircle(ring, handle, Tinted(Palette::Shade(Palette::PinRed, 0.7f), tint));
    r.FillCircle(ring, handle * 0.82f, Tinted(Palette::PinRed, tint));
    r.FillCircle(ring, handle * 0.4f, Tinted(Palette::Shade(Palette::PinRed, 0.45f), tint));
    r.FillCircle(ring + across * (handle * 0.45f) - axis * (handle * 0.2f), handle * 0.15f,
                 Tinted(Palette::Shade(Palette::PinRed, 1.4f), tint));
}

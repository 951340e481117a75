#include "objects/pull_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "core/pool_manager.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "objects/bar.h"
#include "objects/impact_spark.h"
#include "services/sound_manager.h"

namespace {
constexpr float kTapDistance = 0.5f;  // a release closer than this to the press is a tap
constexpr float kPullDistance = 5;
constexpr float kPullTime = 0.5f;
constexpr float kBumpTime = 0.5f;
constexpr float kFlashTime = 0.05f;
constexpr float kImpactLife = 1;
constexpr int kPictureOrder = 3;
// Past the first stretch, a long pin speeds away out of sight at about this many units a second.
constexpr float kExitSpeed = 8;
constexpr float kExitMinTime = 0.15f;
constexpr float kExitMargin = 0.05f;
// cos 90° in floats is not quite 0: an upright pin must still take a swipe either way.
constexpr float kUprightSlack = 1e-4f;

float PingPong(float t, float length) {
    const float m = std::fmod(t, 2 * length);
    return m <= length ? m : 2 * length - m;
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
        if (auto* shaft = picture->GetComponent<engine::SpriteRenderer>())
            shaft->sortingOrder = kPictureOrder;
        // The pictures are lit from above: a pin laid upside down is mirrored back so it is too.
        const bool upsideDown = GetTransform().Up().y < -1e-3f;
        for (auto* sr : picture->GetComponentsInChildren<engine::SpriteRenderer>(true))
            sr->flipY = upsideDown;
    }
    layerBlock = engine::LayerMask::GetMask({"ForBarCollision"});
    // The tap area sits in front of everything the pin holds; its physical part keeps its depth.
    engine::Transform& tf = GetTransform();
    tf.SetLocalPosition(tf.LocalPosition() - engine::Vec3::Forward());
    if (engine::GameObject* sub = subPullBar.Get()) sub->GetTransform().Translate(engine::Vec3::Forward());
}

void PullBar::UpdateSize(engine::Vec2 size) {
    if (engine::CapsuleCollider2D* capsule = capsuleCollider.Get()) {
        capsule->SetSize(size);
        capsule->SetOffset({size.x * 0.5f, 0});
    }
    for (Bar* bar : GetGameObject().GetComponentsInChildren<Bar>(true)) bar->UpdateSize(size, isThick);
    // The shaft is sliced: any length keeps the same tip, starting at the knob end.
    if (engine::GameObject* picture = renderer.Get())
        if (auto* shaft = picture->GetComponent<engine::SpriteRenderer>()) {
            shaft->size = size;
            shaft->offset = {size.x * 0.5f, 0};
        }
}

void PullBar::SetTint(engine::Color c) {
    tint = c;
    if (engine::GameObject* picture = renderer.Get())
        for (auto* sr : picture->GetComponentsInChildren<engine::SpriteRenderer>(true)) sr->color = c;
}

float PullBar::ExitDistance() const {
    // What is drawn of the pin, as a box round every picture on it.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto grow = [&](engine::Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (auto* sr : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>())
        for (const engine::SpriteQuad& q : sr->Quads())
            for (const engine::SpriteVertex& v : q.corners) grow(v.world);
    const engine::Transform& tf = GetTransform();
    if (x0 > x1) {
        // Nothing drawn: the tap capsule stands for the pin.
        const engine::Vec2 o = tf.Position().XY(), along = tf.Right().XY(), across = tf.Up().XY();
        const float length = sizeBar.x * std::fabs(tf.LossyScale().x);
        const float half = sizeBar.y * 0.5f * std::fabs(tf.LossyScale().y);
        for (float s : {0.0f, length})
            for (float k : {-half, half}) grow(o + along * s + across * k);
    }
    const engine::Rect view = engine::Camera::MainView(GetGameObject().GetRuntime()).WorldRect();
    const engine::Vec2 d = (-tf.Right()).XY().Normalized();
    // Gone once the box is wholly past any one side of the view.
    float best = 1e30f;
    constexpr float kSlack = 1e-4f;
    if (d.x > kSlack) best = std::min(best, (view.x + view.width - x0) / d.x);
    if (d.x < -kSlack) best = std::min(best, (view.x - x1) / d.x);
    if (d.y > kSlack) best = std::min(best, (view.y + view.height - y0) / d.y);
    if (d.y < -kSlack) best = std::min(best, (view.y - y1) / d.y);
    if (best >= 1e29f) return kPullDistance;
    return std::max(0.0f, best + kExitMargin);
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
    // The first stretch is the one the physics feels; a pin too long to be out of sight by then
    // goes on sliding as a picture only.
    const float exit = ExitDistance();
    engine::Ref<engine::GameObject> sub = subPullBar;
    engine::Ref<PullBar> self(this);
    moveTween = GetGameObject()
                    .GetRuntime()
                    .GetTweens()
                    .Move(GetGameObject(), tf.Position() - tf.Right() * kPullDistance, kPullTime)
                    .OnComplete([sub, self, exit] {
                        if (engine::GameObject* s = sub.Get()) s->SetActive(false);
                        if (PullBar* pin = self.Get()) pin->SlideOutOfView(exit - kPullDistance);
                    });
}

void PullBar::SlideOutOfView(float distance) {
    if (distance <= 0) {
        GetGameObject().SetActive(false);
        return;
    }
    engine::Transform& tf = GetTransform();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    // From rest, where the first stretch eased out, gathering speed as it goes.
    moveTween = GetGameObject()
                    .GetRuntime()
                    .GetTweens()
                    .Move(GetGameObject(), tf.Position() - tf.Right() * distance,
                          std::max(kExitMinTime, distance / kExitSpeed))
                    .SetEase(engine::Ease::InQuad)
                    .OnComplete([self] {
                        if (engine::GameObject* g = self.Get()) g->SetActive(false);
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
        SetTint(engine::Color::White());  // a flash cut short must not leave the pin red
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
                if (engine::GameObject* s = spark.Get())
                    if (auto* burst = s->GetComponent<ImpactSpark>()) burst->SetTint(pin->colorimpact);
                tw.DelayedCall(kImpactLife, [spark] {
                      if (engine::GameObject* s = spark.Get())
                          if (PoolManager* p = PoolManager::Instance()) p->Recycle(s);
                  }).SetUpdate(engine::TimeKind::Real);
            }
        }
        auto getTint = [self] { return self ? self->tint : engine::Color::White(); };
        auto setTint = [self](engine::Color c) {
            if (PullBar* p = self.Get()) p->SetTint(c);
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

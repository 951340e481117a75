/*
 * Slides a part carrying bars between two ends of a rail, pushing the bodies in its way. A tap on
 * the rail or on one of the SubSliderBar areas reaches Tapped, which flips the status and starts a
 * tween of the part's local x. CheckMove runs once before the tween and again on its updates,
 * casting a thin box from each bar toward the end named by the status. Layout must come first,
 * since it fills the bar list and matches the angle and size lists to it.
 */
#include "objects/slider_bar.h"

#include <cmath>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "services/sound_manager.h"

namespace {
constexpr float kBaseForce = 5;
constexpr float kLightMass = 0.5f;    // lighter bodies get a plain nudge
constexpr float kStickyFriction = 2;  // bodies this sticky would ride along without a hard shove
constexpr float kStickyBoost = 100;
// How far ahead of a bar a body is still pushed.
constexpr float kPushReach = 0.15f;
constexpr float kPushBoxThickness = 0.05f;
// Given to bars for which the level data holds no size.
const engine::Vec2 kNewBarSize{1, 1.12f};
const engine::LayerMask kAllLayers{0xFFFFFFFFu};

std::string VecText(engine::Vec2 v) {
    return "(" + engine::ToText(v.x) + ", " + engine::ToText(v.y) + ")";
}
}  // namespace

void SliderBar::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("status", status);
    a.Field("offset", offset);
    a.Field("subSliderBar", subSliderBar);
    a.Field("sprRenderer", sprRenderer);
    a.Field("capsuleCollider", capsuleCollider);
    a.Field("statusActive", statusActive);
    a.Field("pointMove", pointMove);
    a.Field("sizeSlider", sizeSlider);
    a.Field("angleSubBar", angleSubBar);
    a.Field("speedMove", speedMove);
    a.Field("timeMove", timeMove);
    a.Field("isUseSpeed", isUseSpeed);
    a.Field("anglePerBar", anglePerBar);
    a.Field("sizeBar", sizeBar);
}

// Dead references are dropped, so a position in this result may differ from the index used with
// sizeBar. Code that needs the size walks the bar list itself.
std::vector<Bar*> SliderBar::Bars() const {
    std::vector<Bar*> out;
    for (const auto& b : bar)
        if (Bar* p = b.Get()) out.push_back(p);
    return out;
}

void SliderBar::Start() {
    Layout();
    // Lit from above: a slider laid upside down is mirrored back, track and bars alike.
    if (GetTransform().Up().y < -1e-3f)
        for (auto* sr : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            sr->flipY = true;
    // The rail takes taps in front of the moving part, which stays between it and the level.
    engine::Transform& tf = GetTransform();
    tf.SetLocalPosition(tf.LocalPosition() - engine::Vec3::Forward());
    if (engine::GameObject* sub = subSliderBar.Get())
        sub->GetTransform().Translate(engine::Vec3::Forward() * 0.5f);
    rb2d = GetGameObject().GetComponentInChildren<engine::Rigidbody2D>();
    barCollider.clear();
    engine::Ref<SliderBar> self(this);
    for (SubSliderBar* area : GetGameObject().GetComponentsInChildren<SubSliderBar>(true)) {
        // The callback holds a Ref, so a tap that comes after the slider is gone does nothing.
        area->AssignAction([self] {
            if (SliderBar* s = self.Get()) s->Tapped();
        });
        barCollider.emplace_back(area);
    }
}

void SliderBar::UpdateSize(engine::Vec2 size) {
    // The track is sliced from the slider's origin along its length; its end stops keep their size.
    if (engine::GameObject* rail = sprRenderer.Get())
        if (auto* sr = rail->GetComponent<engine::SpriteRenderer>()) {
            sr->size = size;
            sr->offset = {size.x * 0.5f, 0};
        }
    if (engine::CapsuleCollider2D* capsule = capsuleCollider.Get()) {
        capsule->SetSize(size);
        capsule->SetOffset({size.x * 0.5f, 0});
    }
}

void SliderBar::Layout() {
    UpdateSize(sizeSlider);
    bar.clear();
    for (Bar* b : GetGameObject().GetComponentsInChildren<Bar>(true)) bar.emplace_back(b);
    // Stored values stay, surplus ones are cut off and new bars get defaults: three bars with one
    // stored angle end up with that angle and two zeros.
    anglePerBar.resize(bar.size(), 0.0f);
    sizeBar.resize(bar.size(), kNewBarSize);

    // Both end points are inset by offset.x: a slider 6 long with an offset of 0.5 has them at 0.5
    // and 5.5. CheckMove takes its push direction from these two points.
    if (pointMove.size() > 0)
        if (engine::GameObject* p = pointMove[0].Get()) p->GetTransform().SetLocalPosition({offset.x, 0, 0});
    if (pointMove.size() > 1)
        if (engine::GameObject* p = pointMove[1].Get())
            p->GetTransform().SetLocalPosition({sizeSlider.x - offset.x, 0, 0});

    // Turned before they are sized: a bar's boxes depend on whether it ends up upright.
    if (engine::GameObject* sub = subSliderBar.Get()) {
        engine::Transform& st = sub->GetTransform();
        st.SetLocalRotation(engine::Quat::Euler(0, 0, angleSubBar));
        st.SetLocalPosition({offset.x, 0, 0});
        // Angles go to the part's direct children by child index, while sizes below follow the
        // order in which the bars were found. The two lists describe the same bar only where those
        // orders agree.
        for (size_t i = 0; i < st.ChildCount() && i < anglePerBar.size(); ++i)
            st.GetChild(i)->SetLocalRotation(engine::Quat::Euler(0, 0, anglePerBar[i]));
    }
    for (size_t i = 0; i < bar.size(); ++i)
        if (Bar* b = bar[i].Get()) b->UpdateSize(sizeBar[i], false);
}

void SliderBar::OnPointerDown(const engine::PointerEvent&) {
    Tapped();
}

void SliderBar::Tapped() {
    if (isLock) return;
    MoveToOtherPosition();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::DrawKey, PlaySoundType::Override);
}

void SliderBar::MoveToOtherPosition() {
    // The target is chosen from the old status, before the next line flips it. With length 6 and
    // offset 0.5, leaving Begin aims at 5.5 and leaving End aims at 0.5. As the status flips at
    // the start of a slide, a tap halfway turns the part back.
    const float target = status == Status::End ? offset.x : sizeSlider.x - offset.x;
    status = status == Status::End ? Status::Begin : Status::End;
    if (activeRequired)
        Morvo::EventDispatcher::Instance()->Dispatch(
            EventKey::ActiveObject{&GetGameObject(), status == statusActive});
    // Needs the flipped status, which sets the push direction. Bodies already against a bar get a
    // first shove before it moves.
    CheckMove(false, 1);
    for (Bar* b : Bars()) b->IncreaseSize();

    curTween.Kill();
    engine::GameObject* sub = subSliderBar.Get();
    // With no part to move there is no tween to finish, so the bars are shrunk back at once.
    if (!sub) {
        for (Bar* b : Bars()) b->DecreaseSize();
        return;
    }
    engine::Ref<SliderBar> self(this);
    engine::Ref<engine::GameObject> part(sub);
    auto getX = [part] { return part ? part->GetTransform().LocalPosition().x : 0.0f; };
    auto setX = [part](float x) {
        if (engine::GameObject* g = part.Get()) {
            engine::Vec3 p = g->GetTransform().LocalPosition();
            p.x = x;
            g->GetTransform().SetLocalPosition(p);
        }
    };
    // The same argument is a speed or a duration, as isUseSpeed says. At speed 2.5 a 5 unit slide
    // takes 2 seconds, while timeMove stays the same even for a slide turned back halfway.
    curTween = GetGameObject()
                   .GetRuntime()
                   .GetTweens()
                   .Float(getX, setX, target, isUseSpeed ? speedMove : timeMove)
                   .SetSpeedBased(isUseSpeed)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(sub)
                   .OnUpdate([self] {
                       if (SliderBar* s = self.Get()) s->CheckMove(false, 1);
                   })
                   .OnComplete([self] {
                       if (SliderBar* s = self.Get())
                           for (Bar* b : s->Bars()) b->DecreaseSize();
                   });
}

void SliderBar::CheckMove(bool isLog, float multiple) {
    if (bar.empty() || pointMove.size() < 2) return;
    engine::GameObject* first = pointMove[0].Get();
    engine::GameObject* second = pointMove[1].Get();
    if (!first || !second) return;
    const engine::Vec2 p0 = first->GetTransform().Position().XY();
    const engine::Vec2 p1 = second->GetTransform().Position().XY();
    // Points toward the end the slider is heading for, in world space, so a turned slider pushes
    // along its own rail.
    const engine::Vec2 d = (status == Status::End ? p1 - p0 : p0 - p1).Normalized();
    // Starts afresh on each call: 5 when multiple is 1, then 500 after one sticky body and 50000
    // after a second.
    float f = kBaseForce * multiple;

    for (size_t i = 0; i < bar.size() && i < sizeBar.size(); ++i) {
        Bar* b = bar[i].Get();
        if (!b) continue;
        const engine::Transform& bt = b->GetTransform();
        const float sx = bt.LossyScale().x;
        const float w = sx * sizeBar[i].x;
        // The bar starts offset.x behind its origin, so the middle is moved back by that much. At
        // scale 1, a length of 3 and an offset of 0.5 put the centre 1 unit along the bar,
        // covering -0.5 to 2.5.
        const engine::Vec2 centre = bt.Position().XY() + bt.Right().XY() * (w * 0.5f - offset.x * sx);
        const engine::Vec3 euler = bt.EulerAngles();
        float angle = euler.z;
        const float yaw = std::fmin(std::fmax(euler.y, 0.0f), 360.0f);
        if (yaw >= 179 && yaw <= 181) angle = -angle;  // a mirrored bar
        std::vector<engine::RaycastHit2D> hits =
            engine::Physics2D::BoxCastAll(centre, {w, kPushBoxThickness}, angle, d, kPushReach, kAllLayers);
        if (isLog) Logs::Log("Object hit: " + std::to_string(hits.size()));
        for (const engine::RaycastHit2D& hit : hits) {
            engine::Rigidbody2D* body = hit.rigidbody;
            // Colliders without a body cannot be pushed.
            if (!body) continue;
            if (isLog) Logs::Log("Object hit: " + body->Name() + ":dir: " + VecText(d));
            if (body->Mass() < kLightMass) {
                // A force of 1 in the push direction, whatever f has grown to.
                body->AddForce(d);
                continue;
            }
            const engine::PhysicsMaterial2D* material = body->SharedMaterial();
            // A body with no material counts as friction 1, below the sticky limit.
            const float friction = material ? material->friction : 1;
            // The boost stays for the rest of this check: every later sticky body gets it again.
            if (friction >= kStickyFriction) f *= kStickyBoost;
            body->AddForce(d * f);
        }
    }
}

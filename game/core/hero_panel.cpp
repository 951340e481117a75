/*
 * Plays a popup's entrance as two independent tweens once the base panel has been shown: the
 * backdrop fades from clear to 70% black while the body shrinks from 1.2 to full size. Both take
 * duration seconds, and either is skipped when its reference is empty.
 */
#include "core/hero_panel.h"

#include "engine/runtime.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace {
constexpr float kDimAlpha = 0.7f;
constexpr float kStartScale = 1.2f;
}  // namespace

void HeroPanel::Fields(engine::Archive& a) {
    Panel::Fields(a);
    a.Field("backGround", backGround);
    a.Field("mainPanel", mainPanel);
    a.Field("particle", particle);
    a.Field("duration", duration);
}

void HeroPanel::Show(const std::any& data, bool isDuplicated) {
    Panel::Show(data, isDuplicated);
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();

    if (engine::ui::Image* image = backGround.Get()) {
        // A re-show while the entrance still runs starts it over rather than racing it.
        tweens.Kill(image);
        image->SetColor(engine::Color::Clear());
        engine::ui::ColorTo(*image, engine::Color{0, 0, 0, kDimAlpha}, duration)
            .SetEase(engine::Ease::InQuad)
            .SetUpdate(engine::TimeKind::Real);
    }

    if (engine::GameObject* body = mainPanel.Get()) {
        tweens.Kill(body);
        // Set on each show, because the last entrance left the scale at 1 or somewhere on the way.
        // InBack then swells the body slightly past 1.2 before it shrinks.
        body->GetTransform().SetLocalScale(engine::Vec3::One() * kStartScale);
        // The callback captures this copy instead of the panel, so it does not depend on the panel
        // still existing when the tween ends.
        engine::Ref<engine::GameObject> effect = particle;
        tweens.Scale(*body, engine::Vec3::One(), duration)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(engine::TimeKind::Real)
            .OnComplete([effect] {
                if (engine::GameObject* p = effect.Get()) {
                    p->SetActive(false);
                    p->SetActive(true);
                }
            });
    }
}

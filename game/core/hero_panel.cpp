#include "core/hero_panel.h"

#include "core/ui_image.h"
#include "engine/runtime.h"
#include "engine/tween.h"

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

    if (UIImage* image = backGround.Get()) {
        // A re-show while the entrance still runs starts it over rather than racing it.
        tweens.Kill(image);
        image->SetColor(engine::Color::Clear());
        engine::Ref<UIImage> target = image;
        tweens
            .ColorTo([target] { return target ? target->Color() : engine::Color::Clear(); },
                     [target](engine::Color c) {
                         if (target) target->SetColor(c);
                     },
                     engine::Color{0, 0, 0, kDimAlpha}, duration)
            .SetEase(engine::Ease::InQuad)
            .SetTarget(image);
    }

    if (engine::GameObject* body = mainPanel.Get()) {
        tweens.Kill(body);
        body->GetTransform().SetLocalScale(engine::Vec3::One() * kStartScale);
        engine::Ref<engine::GameObject> effect = particle;
        tweens.Scale(*body, engine::Vec3::One(), duration).SetEase(engine::Ease::InBack).OnComplete([effect] {
            if (engine::GameObject* p = effect.Get()) {
                p->SetActive(false);
                p->SetActive(true);
            }
        });
    }
}

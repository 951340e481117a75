#include "objects/object_pile_of_gold.h"

#include <cmath>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "objects/palette.h"

void ObjectPileOfGold::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("particle", particle);
}

void ObjectPileOfGold::Start() {
    // Only every other pile sparkles, so a level full of gold does not glitter all over.
    if (auto* p = particle.Get()) p->SetActive(GetGameObject().GetRuntime().Rng().Range(0, 10) < 5);
}

void ObjectPileOfGold::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    if (collision.rigidbody->GetGameObject().CompareTag("Stone")) return;
    if (auto* taker = FindContact<IEquipable>(*collision.gameObject)) taker->EquipGold();
}

void ObjectPileOfGold::OnBurn() {
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Coin, Interactive::Destroy});
    GetGameObject().SetActive(false);
}

void ObjectPileOfGold::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    // A mound 1 wide and 0.5 high standing on y = -0.25, coins heaped over it.
    std::vector<engine::Vec2> mound;
    for (int i = 0; i <= 12; ++i) {
        const float a = engine::kPi * static_cast<float>(i) / 12;
        mound.push_back({0.5f * std::cos(a), -0.25f + 0.5f * std::sin(a)});
    }
    Palette::FillLocalPolygon(r, t, mound, Palette::GoldDark);
    Palette::FillLocalEllipse(r, t, {0, -0.08f}, 0.4f, 0.26f, Palette::Gold);
    constexpr engine::Vec2 kCoins[] = {{-0.32f, -0.16f}, {-0.12f, -0.1f}, {0.1f, -0.14f}, {0.3f, -0.17f},
                                       {-0.2f, 0.04f},   {0.02f, 0.08f},  {0.2f, 0.02f},  {-0.05f, 0.18f}};
    for (engine::Vec2 c : kCoins) {
        Palette::FillLocalEllipse(r, t, c, 0.09f, 0.06f, Palette::GoldDark, 12);
        Palette::FillLocalEllipse(r, t, c + engine::Vec2{0, 0.01f}, 0.075f, 0.045f, Palette::GoldLight, 12);
    }
    engine::GameObject* p = particle.Get();
    if (p && p->ActiveInHierarchy()) {
        // A four-pointed twinkle that swells and fades.
        const float k =
            0.5f + 0.5f * std::sin(static_cast<float>(GetGameObject().GetRuntime().GetTime().time) * 5);
        const engine::Vec2 at = p->GetTransform().Position().XY();
        const float s = 0.06f + 0.1f * k;
        const engine::Color c = Palette::WithAlpha(Palette::Sparkle, 0.4f + 0.6f * k);
        r.FillPolygon({at + engine::Vec2{0, s}, at + engine::Vec2{s * 0.25f, 0}, at + engine::Vec2{0, -s},
                       at + engine::Vec2{-s * 0.25f, 0}},
                      c);
        r.FillPolygon({at + engine::Vec2{s, 0}, at + engine::Vec2{0, s * 0.25f}, at + engine::Vec2{-s, 0},
                       at + engine::Vec2{0, -s * 0.25f}},
                      c);
    }
}

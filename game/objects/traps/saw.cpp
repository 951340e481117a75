#include "objects/traps/saw.h"

#include "engine/collider2d.h"
#include "engine/runtime.h"

void Saw::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("TimeHalfRound", timeHalfRound);
}

void Saw::Start() {
    Turn();
}

void Saw::Turn() {
    // A saw with no time for a turn stands still rather than spinning in one frame for ever.
    if (!(timeHalfRound > 0)) return;
    engine::GameObject& self = GetGameObject();
    engine::Vec3 to = GetTransform().EulerAngles();
    to.z += StepDegrees;
    spin = self.GetRuntime()
               .GetTweens()
               .Rotate(self, to, timeHalfRound)
               .SetEase(engine::Ease::Linear)
               .OnComplete([this] { Turn(); });
}

void Saw::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    if (IHit* hit = FindContact<IHit>(body->GetGameObject())) hit->OnHit();
}

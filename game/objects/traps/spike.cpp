#include "objects/traps/spike.h"

#include "engine/game_object.h"
#include "engine/rigidbody2d.h"

void Spike::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("sizeX", sizeX);
    a.Field("FlipX", FlipX);
    a.Field("boxCollider", boxCollider);
    a.Field("subBox", subBox);
    a.Field("sprRenderer", sprRenderer);
}

void Spike::Awake() {
    engine::Rigidbody2D* body = rb2d.Get();
    defaultGravityScale = body ? body->GravityScale() : 0;
    // A level sets only the strip's length; the picture takes it and the boxes follow the picture.
    // The iron foot under the points is as long as the strip.
    if (engine::SpriteRenderer* picture = sprRenderer.Get(); picture && sizeX > 0)
        for (engine::SpriteRenderer* r :
             picture->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->size = {sizeX, r->DrawnSize().y};
    UpdateSizeBox();
}

void Spike::UpdateSizeBox() {
    engine::SpriteRenderer* picture = sprRenderer.Get();
    if (!picture) return;
    const engine::Vec2 drawn = picture->DrawnSize();
    sizeX = drawn.x;
    if (engine::BoxCollider2D* box = boxCollider.Get()) box->SetSize({sizeX, drawn.y});
    if (engine::BoxCollider2D* base = subBox.Get()) base->SetSize({sizeX, base->Size().y});
}

void Spike::OnTriggerEnter2D(engine::Collider2D& other) {
    // Another trigger passing through is no body on the points.
    if (other.IsTrigger()) return;
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    if (IHit* hit = FindContact<IHit>(body->GetGameObject())) hit->OnHit();
}

void Spike::SetGravityScale(float gravity) {
    if (engine::Rigidbody2D* body = rb2d.Get()) body->SetGravityScale(gravity);
}

void Spike::SetDefaultGravityScale() {
    if (engine::Rigidbody2D* body = rb2d.Get()) {
        body->SetGravityScale(1);
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->WakeUp();
    }
    ActiveObject();
}

/*
 * Runs a character's life and its search for something to chase. Enabling it initializes the
 * attack, move and hitbox parts and listens for the end of the game; Update then drives those
 * parts while the character is initialized, alive and still in play. FindTarget sweeps to both
 * sides, picks one hit and tells the old and new targets. Hazards end in Die or DieMagma, and do
 * nothing once the game has finished.
 */
#include "characters/character_base.h"

#include <algorithm>
#include <limits>

#include "characters/character_attack.h"
#include "characters/character_hitbox.h"
#include "characters/character_move.h"
#include "core/event_dispatcher.h"
#include "engine/runtime.h"
#include "services/sound_manager.h"

namespace {
// A layer mask is stored as its number.
void MaskField(engine::Archive& a, const char* key, engine::LayerMask& mask) {
    // A signed 64-bit copy keeps a mask with its top bit set positive: 0x80000000 is stored as
    // 2147483648, and the cast back restores the same bits.
    int64_t value = mask.value;
    a.Field(key, value);
    mask.value = static_cast<uint32_t>(value);
}
}  // namespace

void CharacterBase::Fields(engine::Archive& a) {
    a.Field("characterType", type);
    a.Field("targets", targets);
    a.Field("boxSize", boxSize);
    MaskField(a, "layerFindTarget", layerFindTarget);
    MaskField(a, "layerGround", layerGround);
    a.Field("pointLeft", pointLeft);
    a.Field("pointRight", pointRight);
    a.Field("colliderWithGround", colliderWithGround);
    a.Field("colliderNeedDeactive", colliderNeedDeactive);
    a.Field("ice", ice);
    a.Field("layerDead", layerDead);
}

::CharacterAttack* CharacterBase::CharacterAttack() {
    // Looked up on first use and kept in a Ref; while the part is missing, each call looks again,
    // and callers must expect null.
    if (!characterAttack) characterAttack = GetComponent<::CharacterAttack>();
    return characterAttack.Get();
}

::CharacterMove* CharacterBase::CharacterMove() {
    if (!characterMove) characterMove = GetComponent<::CharacterMove>();
    return characterMove.Get();
}

::CharacterHitbox* CharacterBase::CharacterHitbox() {
    if (!characterHitbox) characterHitbox = GetComponent<::CharacterHitbox>();
    return characterHitbox.Get();
}

Class_FSM::StateController<>* CharacterBase::StateController() {
    if (!stateController) stateController = GetComponent<Class_FSM::StateController<>>();
    return stateController.Get();
}

// ---- life cycle -----------------------------------------------------------------------------

void CharacterBase::OnEnable() {
    // Runs on every enable, so a character that is disabled and enabled again starts alive and in
    // play.
    Initialize();
    // The flag pairs one AddListener with one RemoveListener, however often enabling is repeated.
    if (!listening) {
        Morvo::EventDispatcher::Instance()->AddListener<EventKey::EndGame>(this,
                                                                           &CharacterBase::OnEndGameEvent);
        listening = true;
    }
}

void CharacterBase::OnDisable() {
    if (!listening) return;
    listening = false;
    // Checked first, so a character disabled after the dispatcher has gone does not ask for its
    // instance.
    if (Morvo::EventDispatcher::Exists())
        Morvo::EventDispatcher::Instance()->RemoveListener<EventKey::EndGame>(this,
                                                                              &CharacterBase::OnEndGameEvent);
}

void CharacterBase::OnEndGameEvent(const EventKey::EndGame& result) {
    EndGame(result);
}

void CharacterBase::Initialize() {
    if (auto* attack = CharacterAttack()) attack->Initialize();
    if (auto* move = CharacterMove()) move->Initialize();
    if (auto* hitbox = CharacterHitbox()) hitbox->Initialize();
    isInitialized = true;
    isFinishGame = false;
    isDead = false;
}

void CharacterBase::Destroy() {
    // The flags change before the parts are told, so Update is already shut off. Only the flags
    // and parts are dealt with here; the game object itself is left alone.
    isInitialized = false;
    isDead = true;
    if (auto* attack = CharacterAttack()) attack->Destroy();
    if (auto* move = CharacterMove()) move->Destroy();
    if (auto* hitbox = CharacterHitbox()) hitbox->Destroy();
}

void CharacterBase::Update() {
    if (isInitialized && !isFinishGame && !isDead) Updating();
}

void CharacterBase::Updating() {
    if (auto* attack = CharacterAttack()) attack->Updating();
    if (auto* move = CharacterMove()) move->Updating();
    if (auto* hitbox = CharacterHitbox()) hitbox->Updating();
}

void CharacterBase::EndGame(const EventKey::EndGame&) {
    // Freezes Update and the hazards below until Initialize clears it.
    isFinishGame = true;
}

// ---- the search -----------------------------------------------------------------------------

IObjectTarget* CharacterBase::TargetOf(engine::GameObject* object) {
    // Parents are searched too, so a collider on a child object still leads to its owner.
    return object ? object->GetComponentInParent<IObjectTarget>() : nullptr;
}

void CharacterBase::Sweep(engine::GameObject* from, engine::Vec2 direction) {
    engine::PhysicsWorld* world = GetGameObject().GetRuntime().Physics();
    if (!from || !world) return;
    const engine::Vec2 origin = from->GetTransform().Position().XY();
    // The nearest wall ends the sweep, so nothing behind it is seen.
    const engine::RaycastHit2D wall =
        world->BoxCast(origin, boxSize * 0.1f, 0, direction, SweepLength, layerGround);
    // The distance is that of the box's centre, so half its width is taken off below to stop its
    // front edge at the wall: a wall at 5 and a box 1 wide give a cast of 4.5.
    const float reach = wall ? wall.distance : SweepLength;
    const engine::Rigidbody2D* own = GetComponent<engine::Rigidbody2D>();
    for (const engine::RaycastHit2D& hit :
         world->BoxCastAll(origin, boxSize, 0, direction, reach - boxSize.x / 2, layerFindTarget)) {
        if (!hit.rigidbody) continue;
        // The sweep box starts inside the character's own body.
        if (hit.rigidbody == own) continue;
        auto* candidate = hit.rigidbody->GetGameObject().GetComponent<IObjectTarget>();
        if (!candidate) continue;
        // Only the kinds listed in targets are kept; with an empty list the character finds
        // nothing.
        if (std::find(targets.begin(), targets.end(), candidate->GetObjectType()) == targets.end()) continue;
        targethits.push_back(hit);
    }
}

void CharacterBase::FindTarget(bool isPlayer, bool hasWeapon) {
    if (IsDead()) {
        target.Reset();
        return;
    }
    // Both sweeps append to this list, so it has to be emptied before them.
    targethits.clear();
    const engine::Vec2 right = GetTransform().Right().XY();
    // The right side goes first, which gives it the advantage when distances tie below.
    Sweep(pointRight.Get(), right);
    Sweep(pointLeft.Get(), -right);

    const bool preferSword = isPlayer && !hasWeapon;
    // Points into targethits, so the list must not change until the target has been set.
    const engine::RaycastHit2D* chosen = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::RaycastHit2D& hit : targethits) {
        // A player without a weapon takes the first sword in the list, even when another target is
        // nearer.
        if (preferSword) {
            auto* kind = hit.collider->GetGameObject().GetComponent<IObjectTarget>();
            if (kind && kind->GetObjectType() == ObjectType::Sword) {
                chosen = &hit;
                break;
            }
        }
        // A later hit must be nearer by more than TieDistance to win, so near-equal distances do
        // not make the choice flicker: after a hit at 3, the next must be under 3 - TieDistance.
        if (hit.distance < best - TieDistance) {
            chosen = &hit;
            best = hit.distance;
        }
    }

    // Whoever was chased hears that it no longer is, even when it is chosen again.
    if (IObjectTarget* old = TargetOf(target.Get())) old->ResetTarget();
    target = chosen && chosen->transform ? &chosen->transform->Owner() : nullptr;
    // Comes after the reset above, so a target chosen again ends up knowing it is chased.
    if (IObjectTarget* now = TargetOf(target.Get())) now->HaveHadTarget(this);
}

void CharacterBase::LookLeft() {
    // Half a turn about y reverses Right(), so FindTarget's right-hand sweep then follows the way
    // the character faces.
    GetTransform().SetLocalEulerAngles({0, 180, 0});
}

void CharacterBase::LookRight() {
    GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void CharacterBase::RemoveCollider() {
    // The ground collider is not switched off here, only moved to the dead layer; the listed ones
    // are disabled outright.
    if (engine::Collider2D* ground = colliderWithGround.Get()) ground->GetGameObject().SetLayer(layerDead);
    for (auto& collider : colliderNeedDeactive)
        if (engine::Collider2D* c = collider.Get()) c->SetEnabled(false);
}

// ---- hazards --------------------------------------------------------------------------------

void CharacterBase::OnBurn() {
    // Burning is the one hazard here with its own death, DieMagma; the others use Die.
    if (!isFinishGame) DieMagma();
}

void CharacterBase::OnExplosion() {
    // Only the end of the game is checked here, so Die itself must cope with a character already
    // dead, as BugBase::Die does by returning early.
    if (!isFinishGame) Die();
}

void CharacterBase::OnHit() {
    if (!isFinishGame) Die();
}

void CharacterBase::OnPoison() {
    if (!isFinishGame) Die();
}

void CharacterBase::OnClamp() {
    if (!isFinishGame) Die();
}

void CharacterBase::OnFreeze() {
    if (isFinishGame) return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::Freeze, PlaySoundType::Override);
    if (engine::GameObject* overlay = ice.Get()) overlay->SetActive(true);
    Die();
}

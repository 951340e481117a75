#pragma once
// The knight. He walks on his own to what he sees, picks up swords and gold, opens chests,
// fights and rescues the princess, and tells the level what he achieved or that he died.
#include "characters/character_base.h"
#include "core/event_key.h"
#include "objects/interfaces.h"

class HeroAttack;
class HeroMove;
class HeroHitbox;
class HeroAnimation;
class Weapon;
class Chest;

class HeroBase : public CharacterBase, public IEquipable {
    ENGINE_COMPONENT(HeroBase)
public:
    // What a sword he starts with adds to his strength.
    static constexpr int StartingSwordPoints = 10;
    // How long the sword pick-up plays before he stands ready with it.
    static constexpr float PickUpTime = 0.73333f;
    // From the end of the level to his celebration (or dismay).
    static constexpr float EndGameDelay = 1;
    static constexpr float JumpHeight = 0.5f;
    static constexpr float JumpTime = 0.5924444f;
    static constexpr float JumpDelay = 0.4443333f;
    static constexpr float JumpPause = 0.2962222f;

    void Fields(engine::Archive& a) override;

    ::HeroAttack* HeroAttack();
    ::HeroMove* HeroMove();
    ::HeroHitbox* HeroHitbox();
    ::HeroAnimation* HeroAnimation();

    bool IsEquipWeapon() const { return isEquipWeapon; }
    bool DirectionJumpDown() const { return directionJumpDown; }
    bool JumpDownMoveLeft() const { return jumpDownMoveLeft; }
    bool PreFinish() const { return preFinish; }
    bool ImmuneActive() const { return immuneActive; }
    bool IsHitWithEnemy() const { return isHitWithEnemy; }
    void SetIsHitWithEnemy(bool value) { isHitWithEnemy = value; }

    void StartMove(const EventKey::MovePlayer& moveData);
    void ImmuneMove();
    void InitHaveSword();

    void AddPriority(int point) override;
    void EquipWeapon(Weapon* weapon) override;
    void EquipChest(Chest* chest) override;
    void EquipGold() override;
    void OpenChest();
    void Rescure();

    void Die() override;
    void DieMagma() override;
    void GameOver();
    void EndGame(const EventKey::EndGame& result) override;
    ObjectType GetObjectType() override { return ObjectType::Hero; }
    void ResetTarget() override;

    void Win();
    void Lose();
    // A hop in place, over and over; a scene may start it on a hero standing for show.
    void Jump();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Rescue and chest alike: he stops, celebrates and reports.
    bool Finishing();
    void Report(Condition type, Interactive what);
    void StopMover();

    engine::Ref<::HeroAttack> heroAttack;
    engine::Ref<::HeroMove> heroMove;
    engine::Ref<::HeroHitbox> heroHitbox;
    engine::Ref<::HeroAnimation> heroAnimation;
    bool isEquipWeapon = false;
    bool directionJumpDown = false;
    bool jumpDownMoveLeft = false;
    bool preFinish = false;
    bool immuneActive = false;
    bool isHitWithEnemy = false;
    bool subscribed = false;
};

#pragma once
// Walks, hops and turns a character through its rigid body. A walking character that stops
// making progress hops; from its third hop on it hops high.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/rigidbody2d.h"

class CharacterBase;

class CharacterMove : public engine::Component {
public:
    // Vertical speeds of the hops, and how many small ones come before the big ones.
    static constexpr float SmallHop = 4;
    static constexpr float BigHop = 10;
    static constexpr int SmallHopsFirst = 2;
    static constexpr float PushDown = -4;
    // Closer than this to the last place counts as no progress.
    static constexpr float ProgressEpsilon = 0.001f;

    void Fields(engine::Archive& a) override;

    ::CharacterBase* CharacterBase();
    engine::Rigidbody2D* MyRigi();

    virtual void PushUp();
    virtual void MoveFront();
    virtual void StopMove();
    virtual void Initialize() = 0;
    virtual void Destroy() = 0;
    virtual void Updating() = 0;

    void MoveToTarget();
    void LookTarget(engine::Vec2 targetPoint);
    void ResetCount() { countMove = timeWait; }
    bool IsFreeDrop();

    float MoveSpeed() const { return moveSpeed; }
    float SpeedDrop() const { return speedDrop; }
    float TimeWait() const { return timeWait; }
    float CountMove() const { return countMove; }
    int CountJump() const { return countJump; }
    bool OnlyJumpSmall() const { return onlyJumpSmall; }

protected:
    float timeWait = 0.15f;
    engine::Ref<::CharacterBase> characterBase;
    float moveSpeed = 0;
    float speedDrop = 0;
    engine::Vec2 lastPos;
    float countMove = 0;
    bool canJump = true;
    bool checkDown = false;
    bool onlyJumpSmall = false;
    engine::Ref<engine::Rigidbody2D> myRigi;
    int countJump = 0;
};

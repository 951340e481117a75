#pragma once
// A door that opens (shrinks to nothing) or closes (grows to full width) when its pressure
// switch is struck. Its origin is its lower left corner, so it shrinks toward that corner. Its
// picture (a sliced sprite on its own object) follows its width; the link gem on its hinge and
// the gem's halo say which switch moves it.
#include "engine/collider2d.h"
#include "engine/math.h"
#include "engine/scheduler.h"
#include "objects/object_in_game.h"

class Door : public ObjectInGame {
    ENGINE_COMPONENT(Door)
public:
    void Fields(engine::Archive& a) override;

    void SetGravityScale(float gravity);
    void SetDefaultGravityScale();
    // Starts the motion toward nothing (open door) or full width (closed door).
    void ActiveDoor();
    // The picture and the solid box take this size; the box's offset keeps the origin at the
    // lower left corner.
    void UpdateSize(engine::Vec2 size);
    // What the level editor does when values change: a closed door starts as a sliver.
    void LayOut();

    bool StillOpen() const { return stillOpen; }
    float SpeedClose() const { return speedClose; }
    engine::Vec2 SizeDoor() const { return sizeDoor; }
    bool Moving() const;
    float DefaultGravityScale() const { return defaultGravityScale; }
    engine::BoxCollider2D* BoxCollider() const { return boxCollider.Get(); }

    // Shows the colours of the level's pair number `pair` (see LinkLookOf); -1 before a switch
    // has claimed the door.
    void SetLink(int pair);
    int LinkIndex() const { return link; }
    engine::GameObject* LinkGem() const { return linkGem.Get(); }
    engine::GameObject* LinkGlowObject() const { return linkGlow.Get(); }
    // The halo flares as the door starts to move.
    void FlareLink();

protected:
    void Awake() override;

private:
    engine::Routine Motion();
    engine::Vec2 CurrentSize() const;
    void LayOutPicture(engine::Vec2 size);

    float defaultGravityScale = 1;
    bool stillOpen = true;
    float speedClose = 5;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    bool subSpr = false;  // kept with the level; the picture carries its straps itself
    engine::Vec2 sizeDoor{1, 1};
    engine::Vec2 pictureSize{1, 1};
    engine::CallHandle motion;
    engine::Ref<engine::GameObject> linkGem;
    engine::Ref<engine::GameObject> linkGlow;
    int link = -1;
};

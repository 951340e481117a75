#pragma once
// The holder placed above a hanging object: it finds its ropes and the object they carry, and
// says whether cutting them counts toward the level's required operations.
#include <vector>

#include "engine/object.h"
#include "objects/object_in_game.h"

class Rope;

class ObjectInGameRope : public ObjectInGame {
    ENGINE_COMPONENT(ObjectInGameRope)
public:
    // Collects the ropes and the hanging object below the holder and binds every rope to it.
    void GetRef();

    ObjectInGame* GetObjectArchon() const { return objectArchon.Get(); }
    const std::vector<engine::Ref<Rope>>& Ropes() const { return ropes; }

protected:
    void Start() override { GetRef(); }

private:
    engine::Ref<ObjectInGame> objectArchon;
    std::vector<engine::Ref<Rope>> ropes;
};

// One holder kind per hanging object, so levels and tools can tell them apart.
class RockRope : public ObjectInGameRope {
    ENGINE_COMPONENT(RockRope)
};
class WoodRope : public ObjectInGameRope {
    ENGINE_COMPONENT(WoodRope)
};
class BarbellRope : public ObjectInGameRope {
    ENGINE_COMPONENT(BarbellRope)
};
class SpikeBallRope : public ObjectInGameRope {
    ENGINE_COMPONENT(SpikeBallRope)
};
class MineRope : public ObjectInGameRope {
    ENGINE_COMPONENT(MineRope)
};
class ChestRope : public ObjectInGameRope {
    ENGINE_COMPONENT(ChestRope)
};

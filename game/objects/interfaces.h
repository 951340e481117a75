#pragma once
// Small contact interfaces. An acting object looks one up on the object it struck (its scene
// object, its rigid body's object or a parent) and calls it when present, so one component can
// take some kinds of contact and not others.
#include "engine/math.h"
#include "objects/object_type.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

class CharacterBase;
class Weapon;
class Chest;

class ICollision2D {
public:
    virtual ~ICollision2D() = default;
    virtual void EnableCollision2D() = 0;
    virtual void DisableCollision2D() = 0;
};

class IObjectTarget {
public:
    virtual ~IObjectTarget() = default;
    virtual ObjectType GetObjectType() = 0;
    virtual engine::Transform& GetTargetTransform() = 0;
    virtual void HaveHadTarget(CharacterBase* character) = 0;
    virtual void ResetTarget() = 0;
};

class IEquipable {
public:
    virtual ~IEquipable() = default;
    virtual void EquipWeapon(Weapon* weapon) = 0;
    virtual void EquipChest(Chest* chest) = 0;
    virtual void EquipGold() = 0;
    virtual void AddPriority(int point) = 0;
};

class IHit {
public:
    virtual ~IHit() = default;
    virtual void OnHit() = 0;
};

class ICollision {
public:
    virtual ~ICollision() = default;
    virtual void OnCollision() = 0;
};

class IBurn {
public:
    virtual ~IBurn() = default;
    virtual void OnBurn() = 0;
};

class IFreeze {
public:
    virtual ~IFreeze() = default;
    virtual void OnFreeze() = 0;
};

class IClamp {
public:
    virtual ~IClamp() = default;
    virtual void OnClamp() = 0;
};

class IPoison {
public:
    virtual ~IPoison() = default;
    virtual void OnPoison() = 0;
};

class IExplosion {
public:
    virtual ~IExplosion() = default;
    virtual void OnExplosion(engine::Vec2 posBlast) = 0;
};

class ITeleport {
public:
    virtual ~ITeleport() = default;
    virtual void OnTeleport(engine::Vec3 posTele) = 0;
};

class ICool {
public:
    virtual ~ICool() = default;
    virtual void OnCool() = 0;
};

class IInstantiate {
public:
    virtual ~IInstantiate() = default;
    virtual void OnInstantiate() = 0;
};

// Finds an interface on a struck object: the object itself, its rigid body's object, then its
// parents. nullptr when none of them takes that kind of contact.
template <class I>
I* FindContact(engine::GameObject& struck);

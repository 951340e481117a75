#pragma once
// The game's sound effects by fixed id; an id outside the list plays nothing.
enum class AudioClipDefine {
    LevelPass = 0,
    LevelPassPrincess = 1,
    LevelFail = 2,
    PrinceDie = 3,
    PrinceWin = 4,
    SwordSlash = 5,
    CoinDrop = 6,
    MagmaCollision = 7,
    MagmaCollisionGround = 8,
    RockImpact = 9,
    PrincessHurt = 10,
    PrincessRescued = 11,
    MetalImpact = 12,
    DrawKey = 13,
    TrollDie = 14,
    TrollAtack = 15,
    BugDie = 16,
    BugBite = 17,
    ClapWin = 18,
    CoinApply = 19,
    Freeze = 20,
};

// How an effect meets one that is still sounding.
enum class PlaySoundType {
    None = 0,       // plays over it
    Override = 1,   // stops it first
    Duplicate = 2,  // plays on an extra source beside it
};

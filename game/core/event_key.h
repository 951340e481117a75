#pragma once
// Every game event, as the payload record it carries. Publishers dispatch a record; subscribers
// register for its type with Morvo::EventDispatcher. Fields are listed in their stored order.
#include "engine/math.h"

namespace engine {
class GameObject;
}
class HeroAnimStory;
class PrincessAnimStory;

// What a level asks for; also the kind of object an EffectToObject reports on.
enum class Condition { Princess = 0, Enemy = 1, Chest = 2, Coin = 3, Hero = 4, Other = 5 };

// What happened to it.
enum class Interactive { Destroy = 0, Rescure = 1 };

// Declared beside the records; nothing sends it.
enum class EnumEventKey { OnWinGame = 0, OnLoseGame = 1 };

struct EventKey {
    // A level has just been placed in the scene (0-based index).
    struct StartNewLevel {
        int Level = 0;
    };
    struct EndGame {
        int Level = 0;
        bool isWin = false;
        bool IgnoreForStory = false;
        int Reward = 0;
    };
    struct EffectToObject {
        Condition Type = Condition::Princess;
        ::Interactive Interactive = ::Interactive::Destroy;
    };
    // A pin was pulled or a bar moved (Active: toward its active end).
    struct ActiveObject {
        engine::GameObject* ObjActived = nullptr;
        bool Active = false;
    };
    struct MovePlayer {
        int DirectionMove = 0;
    };
    struct ImmuneActive {};
    struct PositionTarget {
        engine::Vec3 Position;
    };
    struct PositionStory {
        engine::Vec3 Position;
    };
    struct Story {
        int StoryStep = 0;
    };
    struct HeroStory {
        HeroAnimStory* hero = nullptr;
    };
    struct IQChanged {
        int NewValue = 0;
        int OldValue = 0;
    };
    struct PercentGiftChange {
        float From = 0;
        float To = 0;
        bool updateFollowData = false;
    };
    // The change in the coin total, not the total.
    struct CoinChanged {
        int Value = 0;
    };
    struct ChangeSkinHero {};
    struct ChangeSkinPet {};
    struct TurnOff {};
    struct PrincessStory {
        PrincessAnimStory* princess = nullptr;
    };
    struct OpenPopupBox {};
};

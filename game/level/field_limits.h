#pragma once
// The ranges the game's own components hold their stored fields to when a level or prefab is read.
namespace engine {
class FieldLimits;
}

void SetGameFieldLimits(engine::FieldLimits& limits);

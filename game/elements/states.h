#pragma once
// What an element is, as the element components name it.
enum class STATES { Water = 0, Gas = 1, Magma = 2, Freeze = 3, NONE = 4 };

#pragma once

enum class CountDownKey {
    Normal_Heart = 0,       // time to the next heart
    Count_Down_Immune = 1,  // immunity left
};

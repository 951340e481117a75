#pragma once
// Every sound the game can play, by name: how long it is, how loud its peak, whether it is a
// loop, and the recipe that makes it. The sound manager's template names these.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "services/synth/synth.h"

namespace synth {

struct Recipe {
    const char* name;
    double seconds;
    float peak;  // the loudest sample, as a fraction of full scale
    bool loop;   // music: it joins itself, so its ends are left as they are
    void (*make)(Signal&);
    size_t SampleCount() const { return Samples(seconds); }
};

std::span<const Recipe> Library();
const Recipe* FindRecipe(std::string_view name);

// The finished sound: made, its ends faded unless it loops, brought to its peak.
Signal RenderSignal(const Recipe& recipe);
std::vector<int16_t> Render(const Recipe& recipe);

}  // namespace synth

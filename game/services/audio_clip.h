#pragma once
// One of the game's sounds as the sources play it: a name, a length, and the samples its recipe
// makes, which the audio backend asks for only if they will be heard.
#include <cstddef>
#include <string>

namespace engine {
class Audio;
}
namespace synth {
struct Recipe;
}

class AudioClip {
public:
    explicit AudioClip(const synth::Recipe& recipe);

    const std::string& Name() const { return name; }
    size_t SampleCount() const;
    double Length() const;  // seconds

    // The backend's id for it, declared there on first use; -1 when the backend refused it.
    int BackendId(engine::Audio& audio);

private:
    const synth::Recipe* recipe;
    std::string name;
    int id = -2;  // not yet declared
};

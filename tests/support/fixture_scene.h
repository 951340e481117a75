#pragma once
// Fixture levels kept outside the assets folder: read a file, build it as a template, place it.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/templates.h"

namespace testing_support {

// A placed copy of the template text, or nullptr when it does not load (the loader logs why).
// The template itself goes on return: only the copy stays.
inline engine::GameObject* PlaceFixtureText(engine::Runtime& runtime, const std::string& text,
                                            const std::string& source) {
    engine::OwnedTemplate stored = runtime.Templates().Parse(text, source);
    return stored ? runtime.Instantiate(*stored) : nullptr;
}

// The whole text of a fixture file ("" when it cannot be read).
inline std::string ReadFixture(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline engine::GameObject* PlaceFixtureFile(engine::Runtime& runtime, const std::string& file) {
    return PlaceFixtureText(runtime, ReadFixture(file), file);
}

// The object at "A/B/C" below any root, or nullptr.
inline engine::GameObject* FindInRoots(engine::Runtime& runtime, std::string_view path) {
    for (engine::GameObject* root : runtime.Roots())
        if (engine::Transform* t = root->GetTransform().Find(path)) return &t->Owner();
    return nullptr;
}

}  // namespace testing_support

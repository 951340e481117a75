#pragma once
// Component classes by name, so templates can say {"type": "PullBar"}.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/field_limits.h"

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Starts with the engine's own components' field limits; a game adds its own.
    ComponentRegistry();

    template <class T>
    void Register() {
        Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Register(std::string name, Factory factory);
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Known(std::string_view name) const;
    // The ranges the template loader holds the registered classes' fields to.
    FieldLimits& Limits() { return limits; }
    const FieldLimits& Limits() const { return limits; }

private:
    std::map<std::string, Factory, std::less<>> factories;
    FieldLimits limits;
};

// The engine's own components (cameras, skeletons, physics); every runtime registers them.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine

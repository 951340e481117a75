#pragma once
// Component classes by name, so templates can say {"type": "PullBar"}.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Register(std::string name, Factory factory);
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Known(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories;
};

// The engine's own components (cameras, skeletons, physics); every runtime registers them.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine

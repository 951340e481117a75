/*
 * Forwards a component's questions to its owning object and reports enabled changes to the
 * runtime. The owner is used unchecked, so GameObject::Attach must have set it first.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
const std::string& Component::Name() const {
    return owner->Name();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) return;
    enabled = value;
    // The flag is kept but not reported yet; GameObject reports it once the object becomes active
    // and the component has been awoken.
    if (!owner->ActiveInHierarchy() || !awoken) return;
    if (value)
        owner->GetRuntime().ComponentEnabled(*this);
    else
        owner->GetRuntime().ComponentDisabled(*this);
}

}  // namespace engine

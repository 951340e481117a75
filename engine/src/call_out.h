#pragma once
// Every call from the engine into game code (life-cycle, contacts, pointer presses, tween and
// scheduler callbacks, scene-load callbacks) goes through CallOut: a throw is logged as
// "[Engine] Class.Method failed: what" and the frame goes on, so one faulty component never
// takes the loop, the physics step or the other components' calls down with it.
#include <exception>
#include <utility>

namespace engine {

class Component;

namespace detail {
void ReportCallOutFailure(const char* className, const char* method, const char* what);
const char* ClassNameOf(const Component& c);
}  // namespace detail

// Returns false when the call threw.
template <class F>
bool CallOut(const char* className, const char* method, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        detail::ReportCallOutFailure(className, method, e.what());
    } catch (...) {
        detail::ReportCallOutFailure(className, method, nullptr);
    }
    return false;
}

template <class F>
bool CallOut(const Component& c, const char* method, F&& f) noexcept {
    return CallOut(detail::ClassNameOf(c), method, std::forward<F>(f));
}

}  // namespace engine

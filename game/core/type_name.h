#pragma once
// Class names for log lines. Components carry their registered name (kTypeName); other classes
// fall back to the compiler's name, with "::" written as "." the way the log lines show it.
#include <string>
#include <string_view>
#include <typeinfo>

namespace core_detail {

std::string DemangledName(const std::type_info& type);
std::string_view AfterLastDot(std::string_view name);

template <class T>
concept HasTypeName = requires {
    T::kTypeName;
};

}  // namespace core_detail

// "Morvo.EventDispatcher", "EventKey.StartNewLevel", "LevelManager".
template <class T>
const std::string& TypeFullName() {
    static const std::string name = [] {
        if constexpr (core_detail::HasTypeName<T>)
            return std::string(T::kTypeName);
        else
            return core_detail::DemangledName(typeid(T));
    }();
    return name;
}

// The class name without its namespace or enclosing class: "EventDispatcher".
template <class T>
const std::string& TypeShortName() {
    static const std::string name(core_detail::AfterLastDot(TypeFullName<T>()));
    return name;
}

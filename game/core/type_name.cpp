/*
 * Turns the compiler's type names into the dotted names used in log lines, and cuts such a name
 * down to its last part.
 */
#include "core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core_detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. When it fails,
    // the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string_view AfterLastDot(std::string_view name) {
    // Template arguments may hold dots of their own; only the part before '<' names the class.
    std::string_view head = name.substr(0, name.find('<'));
    // "A.Box<B.C>" gives the head "A.Box" and so "Box<B.C>". The result is a view into the
    // caller's text and must not outlive it.
    size_t dot = head.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace core_detail

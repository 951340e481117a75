/*
 * Writes the log line for a failed call and supplies the component's type name, so that call_out.h
 * can leave Component only declared.
 */
#include "call_out.h"

#include <string>

#include "engine/component.h"
#include "engine/log.h"

namespace engine::detail {

void ReportCallOutFailure(const char* className, const char* method, const char* what) {
    std::string line = std::string("[Engine] ") + className + "." + method + " failed";
    if (what) line += std::string(": ") + what;
    Log::Error(line);
}

const char* ClassNameOf(const Component& c) {
    return c.TypeName();
}

}  // namespace engine::detail

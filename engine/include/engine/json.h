#pragma once
// JSON text for plain records that describe their fields with Fields(Archive&).
// Members are written in the order Fields lists them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/serialize.h"

namespace engine {

using Describe = std::function<void(Archive&)>;

// indent < 0: one line.
std::string WriteJson(const Describe& describe, int indent = -1);
// Fields missing from the text keep the record's current values. With strict, members the
// record does not know are faults too. Returns false (and the first fault in *error) on failure.
bool ReadJson(std::string_view text, const Describe& describe, std::string* error = nullptr,
              bool strict = false);

template <class T>
std::string ToJson(T& record, int indent = -1) {
    return WriteJson([&](Archive& a) { record.Fields(a); }, indent);
}
template <class T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr, bool strict = false) {
    // All or nothing: a fault half-way through leaves the record as it was.
    T copy = record;
    if (!ReadJson(
            text, [&](Archive& a) { copy.Fields(a); }, error, strict))
        return false;
    record = std::move(copy);
    return true;
}

}  // namespace engine

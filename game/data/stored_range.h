#pragma once
// Range checks for the members of a saved record as it is read back. A value the game could
// never have written (a negative coin count, the heart time at the long minimum) is one log
// line, and the member takes its fresh value or the nearest value in range.
#include <string>

#include "engine/log.h"

class StoredRange {
public:
    // A count no amount of play reaches, and far enough from the int's end that adding to it
    // cannot overflow.
    static constexpr int CountLimit = 1'000'000'000;

    explicit StoredRange(std::string recordKey) : record(std::move(recordKey)) {}

    template <class T>
    void Fresh(const char* member, T& v, T lo, T hi, T fresh) const {
        // Written so that a NaN is out of range too.
        if (v >= lo && v <= hi) return;
        Report(member, engine::ToText(v), engine::ToText(fresh));
        v = fresh;
    }
    template <class T>
    void Clamp(const char* member, T& v, T lo, T hi) const {
        if (v >= lo && v <= hi) return;
        const T near = v > hi ? hi : lo;
        Report(member, engine::ToText(v), engine::ToText(near));
        v = near;
    }
    // For what a list or a pair of members does not allow.
    void Report(const char* member, const std::string& was, const std::string& now) const;

private:
    std::string record;
};

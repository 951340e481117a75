#pragma once
// The values a stored field may take when a file gives it. A level is data anyone can write, and
// the physics solver aborts on what it cannot take (a body at 1e39, a negative drag, a disc too big
// for a float's inertia), so every number is held to a range before it reaches a component.
//
// Fields no table names still have limits: floats are finite and within ±kAnyFloatLimit, integers
// within their C++ type. A list's elements share the list's range; `maxItems` bounds its length.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

inline constexpr double kAnyFloatLimit = 1e6;

struct FieldRange {
    double min = -kAnyFloatLimit;
    double max = kAnyFloatLimit;
    size_t maxItems = 0;  // lists only; 0: as many as the file holds
};

class FieldLimits {
public:
    // `field` is the member's name in the component's JSON, nested members joined with '.'
    // ("material.friction"); list indices are left out ("sizeBar" covers sizeBar[2][0]).
    void Set(std::string_view type, std::string_view field, FieldRange range);
    const FieldRange* Find(std::string_view type, std::string_view field) const;
    // Every range set, as "Type.field" and the range, in name order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [name, range] : ranges) f(name, range);
    }

private:
    std::map<std::string, FieldRange, std::less<>> ranges;  // "Type.field"
};

// "from -1000 to 1000", "from 0 to 64": a range as a fault names it.
std::string DescribeRange(double min, double max);
// A number as a fault shows it: whole numbers in full, others to nine digits.
std::string DescribeNumber(double v);

// The engine's own components: colliders, bodies, joints, cameras, skeletons.
void SetEngineFieldLimits(FieldLimits& limits);

}  // namespace engine

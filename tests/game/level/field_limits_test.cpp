// The ranges a level's numbers are held to name fields that exist: a component that renames or
// drops a field would otherwise leave its range guarding nothing while the new field goes unchecked.
#include "engine/field_limits.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/component.h"
#include "engine/json.h"
#include "engine/registry.h"
#include "test_runtime.h"

namespace {

TEST(FieldLimits, EveryRangeNamesAFieldOfARegisteredComponent) {
    testing_support::TestRun run;
    const engine::ComponentRegistry& registry = run->Registry();
    int checked = 0;
    registry.Limits().ForEach([&](const std::string& name, const engine::FieldRange& range) {
        const size_t dot = name.find('.');
        ASSERT_NE(dot, std::string::npos) << name;
        const std::string type = name.substr(0, dot);
        std::unique_ptr<engine::Component> c = registry.Create(type);
        ASSERT_TRUE(c) << name << ": no component of that name";
        // Given the field alone, within its range, the component reads it; a field it does not
        // have is "unknown field". Nested members are joined with dots: "material.friction".
        nlohmann::json given = range.min;
        for (size_t end = name.size(); end > dot;) {
            const size_t start = name.rfind('.', end - 1);
            given = nlohmann::json{{name.substr(start + 1, end - start - 1), given}};
            end = start;
        }
        std::string error;
        engine::ReadJson(
            given.dump(), [&](engine::Archive& a) { c->Fields(a); }, &error, true);
        EXPECT_EQ(error.find("unknown field"), std::string::npos) << name << ": " << error;
        ++checked;
    });
    EXPECT_GT(checked, 0);
}

}  // namespace

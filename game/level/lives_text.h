#pragma once
// The localization terms the heart displays and popups show. No table is loaded yet, so a term
// reads as itself; the lookup stays in one place for when one is.
#include <string>
#include <string_view>

class LivesText {
public:
    static std::string Term(std::string_view term) { return std::string(term); }
};

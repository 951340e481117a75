#pragma once
// The preference file's text: a JSON object of entries, one to a line. Reading never builds a
// tree deeper than Prefs::MaxNesting and never recurses; what was read before a fault is kept,
// so a damaged file can still give back the entries it holds intact.
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace engine {

class PrefsCodec {
public:
    struct Parsed {
        bool ok = false;
        std::string fault;        // why the text is not a whole store
        Prefs::Contents entries;  // all of them, or those completed before the fault
    };
    static Parsed Parse(std::string_view text);
    // The entries of a damaged text that still read on their own.
    static Prefs::Contents Salvage(std::string_view text);
    // Non-finite floats have no JSON form: they are left out with a warning.
    static std::string Encode(const Prefs::Contents& entries, const std::string& forFile);
    // One entry's JSON text.
    static std::string ValueText(const Prefs::Value& value);
};

}  // namespace engine

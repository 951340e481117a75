#include "data/other_config_ingame.h"

#include <algorithm>
#include <limits>

#include "data/stored_range.h"

void OtherConfigIngame::CheckRanges(const StoredRange& check) {
    constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
    // The longest immunity the game grants is minutes; a day is generous.
    constexpr int64_t kLongestImmunity = 86'400;
    if (lts != -1) check.Fresh("lts", lts, 1, 31, -1);
    check.Fresh("thi", thi, int64_t{0}, kLongestImmunity, int64_t{0});
    // Counts up from 0, or from the int minimum on the day of the rate prompt.
    check.Fresh("ntp", ntp, std::numeric_limits<int>::min(), StoredRange::CountLimit, 0);
    check.Fresh("ldpg", ldpg, int64_t{-1}, kLongMax, int64_t{-1});
    check.Fresh("tpd", tpd, 0, std::numeric_limits<int>::max(), 0);
    // Gift indices are never negative.
    const size_t before = gdg.size();
    gdg.erase(std::remove_if(gdg.begin(), gdg.end(), [](int i) { return i < 0; }), gdg.end());
    if (gdg.size() != before)
        check.Report("gdg", std::to_string(before - gdg.size()) + " negative indices", "the others");
}

/*
 * Turns one rejected member into a single warning; changing the value is left to the caller.
 */
#include "data/stored_range.h"

#include "core/logs.h"

void StoredRange::Report(const char* member, const std::string& was, const std::string& now) const {
    Logs::LogWarningFormat("[SaverData] Stored {0}.{1} is out of range ({2}); using {3}", record, member, was,
                           now);
}

#pragma once
// A saved record's JSON text under its key in the preference store.
//
// Nothing unreadable is silently dropped. When the entry is not the record's text (not JSON, not
// an object, a member of the wrong kind, or a number or an object stored in place of the text)
// the entry is kept aside under the first free "<key>.corruptN", one line is logged, and the
// record starts fresh. A number that is of the right kind but does not fit its member costs that
// member alone.
#include <string>

#include "engine/json.h"

class StoredRecord {
public:
    // On entry `record` holds the fresh values; members missing from the text keep them. False,
    // with `record` untouched, when there is nothing usable under the key.
    template <class T>
    static bool Read(const std::string& key, T& record) {
        T fresh = record;
        T stored = record;
        if (!ReadInto(
                key, [&](engine::Archive& a) { stored.Fields(a); },
                [&](engine::Archive& a) { fresh.Fields(a); }))
            return false;
        record = std::move(stored);
        return true;
    }

    template <class T>
    static void Write(const std::string& key, T& record) {
        Put(key, engine::ToJson(record));
    }

    // Returns the key the text is kept under (the one that holds it already, if any).
    static std::string KeepAside(const std::string& key, const std::string& text, const std::string& reason);

private:
    static bool ReadInto(const std::string& key, const engine::Describe& into, const engine::Describe& fresh);
    static void Put(const std::string& key, std::string text);
};

/*
 * Keeps copies of the events of one type in arrival order, listening from construction to
 * destruction, so a recorder has to exist before the action whose events it should catch.
 */
#pragma once
// Every payload of one event kind dispatched while it lives.
#include <vector>

#include "core/delegate.h"
#include "core/event_dispatcher.h"

namespace testing_support {

template <class T>
struct EventRecorder {
    std::vector<T> got;
    Delegate<void(const T&)> handler{[this](const T& e) { got.push_back(e); }};
    EventRecorder() { Morvo::EventDispatcher::Instance()->AddListener<T>(handler); }
    ~EventRecorder() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->RemoveListener<T>(handler);
    }
    // The handler captures this object's address, so a copied handler would still write into the
    // original.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    size_t size() const { return got.size(); }
};

}  // namespace testing_support

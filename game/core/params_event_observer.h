#pragma once
// The event observer keyed by payload type. A handler of a record type T, or a parameterless
// one, is wrapped into a handler of the boxed payload.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>

#include "core/delegate.h"
#include "core/event_observer.h"
#include "core/type_name.h"

namespace Morvo {

// Every payload record is a plain copyable value type.
template <class T>
concept IEventParams = std::is_class_v<T> && std::is_copy_constructible_v<T>;

namespace Observer {

struct EventType {
    std::type_index type;
    const std::string* name;  // the record's full name; lives as long as the program
    bool operator==(const EventType& other) const { return type == other.type; }

    template <class T>
    static EventType Of() {
        return {std::type_index(typeid(T)), &TypeFullName<T>()};
    }
};

struct EventTypeHash {
    size_t operator()(const EventType& k) const noexcept { return k.type.hash_code(); }
};

// A payload on its way to the handlers: the record and its type.
struct BoxedParams {
    const void* value = nullptr;
    const std::string* typeName = nullptr;
};

class ParamsEventObserver : public EventObserver<EventType, BoxedParams, EventTypeHash> {
public:
    template <IEventParams T>
    void AddListener(const Delegate<void(const T&)>& handler) {
        if (!handler) return;
        AddByHashCode(EventType::Of<T>(), handler.Identity(),
                      [handler](const BoxedParams& p) { handler(*static_cast<const T*>(p.value)); });
    }
    template <IEventParams T>
    void AddListener(const Delegate<void()>& handler) {
        if (!handler) return;
        AddByHashCode(EventType::Of<T>(), handler.Identity(), [handler](const BoxedParams&) { handler(); });
    }
    template <IEventParams T>
    void RemoveListener(const Delegate<void(const T&)>& handler) {
        RemoveByHashCode(EventType::Of<T>(), handler.Identity());
    }
    template <IEventParams T>
    void RemoveListener(const Delegate<void()>& handler) {
        RemoveByHashCode(EventType::Of<T>(), handler.Identity());
    }
    template <IEventParams T>
    void Dispatch(const T& payload) {
        EventObserver::Dispatch(EventType::Of<T>(), BoxedParams{&payload, &TypeFullName<T>()});
    }
    template <IEventParams T>
    size_t ListenerCount() const {
        return EventObserver::ListenerCount(EventType::Of<T>());
    }

protected:
    std::string KeyText(const EventType& key) const override { return *key.name; }
    // A record prints as its type name, as the game's lines always showed it.
    std::string PayloadText(const BoxedParams& payload) const override {
        return payload.typeName ? *payload.typeName : std::string();
    }
};

}  // namespace Observer
}  // namespace Morvo

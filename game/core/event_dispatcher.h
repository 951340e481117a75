#pragma once
// The game's publish/subscribe hub. An event is the type of its payload record (see
// event_key.h); a listener is a receiver and one of its methods, taking the record or nothing:
//
//     Morvo::EventDispatcher::Instance()->AddListener<EventKey::StartNewLevel>(this, &Pet::StartLevel);
//     Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{3});
//
// Registering the same receiver and method twice keeps one entry; building the pair afresh
// removes it. Listeners are called in registration order; see event_observer.h for what a
// handler that changes the listeners during a dispatch can expect. An exception thrown by a
// handler ends the dispatch and reaches the caller of Dispatch.
#include <memory>
#include <type_traits>

#include "core/delegate.h"
#include "core/morvo_singleton.h"
#include "core/params_event_observer.h"
#include "core/type_name.h"

namespace Morvo {

class EventDispatcher : public Singleton<EventDispatcher> {
public:
    EventDispatcher() = default;

    // Made on first use.
    Observer::ParamsEventObserver& ParamsEventObserver();

    template <IEventParams T, class Receiver, class Method>
    requires std::is_member_function_pointer_v<Method>
    void AddListener(Receiver* receiver, Method method) { AddListener<T>(MakeHandler<T>(receiver, method)); }
    template <IEventParams T>
    void AddListener(const Delegate<void(const T&)>& handler) {
        Prepared<T>().template AddListener<T>(handler);
    }
    template <IEventParams T>
    void AddListener(const Delegate<void()>& handler) {
        Prepared<T>().template AddListener<T>(handler);
    }

    template <IEventParams T, class Receiver, class Method>
    requires std::is_member_function_pointer_v<Method>
    void RemoveListener(Receiver* receiver, Method method) {
        RemoveListener<T>(MakeHandler<T>(receiver, method));
    }
    template <IEventParams T>
    void RemoveListener(const Delegate<void(const T&)>& handler) {
        Prepared<T>().template RemoveListener<T>(handler);
    }
    template <IEventParams T>
    void RemoveListener(const Delegate<void()>& handler) {
        Prepared<T>().template RemoveListener<T>(handler);
    }

    // Every listener of T gets the payload.
    template <IEventParams T>
    void Dispatch(T payload) {
        Prepared<T>().template Dispatch<T>(payload);
    }

    template <IEventParams T>
    size_t ListenerCount() {
        return ParamsEventObserver().template ListenerCount<T>();
    }

    // The handler a (receiver, method) pair stands for: with the payload when the method takes
    // it, parameterless otherwise.
    template <IEventParams T, class Receiver, class Method>
    static auto MakeHandler(Receiver* receiver, Method method) {
        if constexpr (std::is_invocable_v<Method, Receiver*, const T&>) {
            return Delegate<void(const T&)>(receiver, method);
        } else {
            // A method for another record is caught here, at compile time.
            static_assert(
                std::is_invocable_v<Method, Receiver*>,
                "a listener method takes the payload record (by value or const reference) or nothing");
            if constexpr (std::is_invocable_v<Method, Receiver*>) return Delegate<void()>(receiver, method);
        }
    }

private:
    template <class T>
    Observer::ParamsEventObserver& Prepared() {
        Observer::ParamsEventObserver& observer = ParamsEventObserver();
        observer.LogPrefix = TypeFullName<T>();
        return observer;
    }

    std::unique_ptr<Observer::ParamsEventObserver> paramsEventObserver;
};

}  // namespace Morvo

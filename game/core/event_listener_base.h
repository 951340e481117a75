#pragma once
// A component that holds one subscription and switches it on and off at the moments its
// subclass chooses (EventDestroyListener, EvenDisableListener).
#include <functional>

#include "core/event_dispatcher.h"
#include "engine/component.h"

namespace Morvo::Observer {

class EventListenerBase : public engine::Component {
public:
    // Remembers how to add and remove the handler, and adds it at once.
    template <IEventParams T>
    void SetListener(const Delegate<void(const T&)>& handler) {
        Bind<T>(handler);
    }
    template <IEventParams T>
    void SetListener(const Delegate<void()>& handler) {
        Bind<T>(handler);
    }
    template <IEventParams T, class Receiver, class Method>
    requires std::is_member_function_pointer_v<Method>
    void SetListener(Receiver* receiver, Method method) {
        Bind<T>(EventDispatcher::MakeHandler<T>(receiver, method));
    }

protected:
    // true: register, false: remove. Empty until SetListener.
    std::function<void(bool)> listener;

    void Listen(bool on) {
        if (listener) listener(on);
    }

private:
    template <class T, class H>
    void Bind(const H& handler) {
        listener = [handler](bool on) {
            if (on)
                EventDispatcher::Instance()->AddListener<T>(handler);
            else
                EventDispatcher::Instance()->RemoveListener<T>(handler);
        };
        listener(true);
    }
};

}  // namespace Morvo::Observer

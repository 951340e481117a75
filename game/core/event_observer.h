#pragma once
// Handlers by key and listener identity, called in registration order.
//
// Changes made by a handler while a key is being dispatched: a listener removed before its turn
// is not called; a listener added during the dispatch waits for the next one; re-registering
// an identity keeps its place and its new handler is the one called. The dispatch walks a copy
// of the key's order, so no change can invalidate it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/morvo_logs.h"
#include "engine/log.h"

namespace Morvo::Observer {

template <class K, class V, class KeyHash = std::hash<K>>
class EventObserver {
public:
    using Handler = std::function<void(const V&)>;

    virtual ~EventObserver() = default;

    // The name of the payload type being handled, for the debug lines only.
    std::string LogPrefix;

    void AddByHashCode(const K& key, uint64_t identity, Handler handler) {
        DebugLog(engine::Format("Register Key: {0}", KeyText(key)));
        Inner& inner = observerDictionary[key];
        auto shared = std::make_shared<Handler>(std::move(handler));
        auto [it, added] = inner.handlers.try_emplace(identity, shared);
        if (!added) {
            it->second = std::move(shared);
            return;
        }
        inner.order.push_back(identity);
    }

    void RemoveByHashCode(const K& key, uint64_t identity) {
        DebugLog(engine::Format("UnRegister Key: {0}", KeyText(key)));
        auto found = observerDictionary.find(key);
        if (found == observerDictionary.end()) return;
        Inner& inner = found->second;
        if (!inner.handlers.erase(identity)) return;
        std::erase(inner.order, identity);
    }

    void Dispatch(const K& key, const V& payload) {
        auto found = observerDictionary.find(key);
        if (found == observerDictionary.end()) {
            DebugLog(engine::Format("No dispatch to send: (key:{0}, action:{1})", KeyText(key),
                                    PayloadText(payload)));
            return;
        }
        // Elements of an unordered_map keep their address when others are added.
        Inner& inner = found->second;
        DebugLog(engine::Format("Dispatch total_events={0}, key={1}, action=[{2}])", inner.order.size(),
                                KeyText(key), PayloadText(payload)));
        const std::vector<uint64_t> snapshot = inner.order;
        for (uint64_t identity : snapshot) {
            auto h = inner.handlers.find(identity);
            if (h == inner.handlers.end()) continue;
            // Held for the call: the handler may remove (and so free) its own entry.
            std::shared_ptr<Handler> handler = h->second;
            (*handler)(payload);
        }
    }

    void DebugLog(std::string_view message) {
        if (!Logs::Settings().ObserverLogEnable) return;
        Logs::Log("[EventDispatcher][" + LogPrefix + "] " + std::string(message), LogColor::Magenta);
        LogPrefix.clear();
    }

    // How many listeners the key has (0 also for a key never registered).
    size_t ListenerCount(const K& key) const {
        auto found = observerDictionary.find(key);
        return found == observerDictionary.end() ? 0 : found->second.order.size();
    }
    bool HasKey(const K& key) const { return observerDictionary.count(key) != 0; }

protected:
    virtual std::string KeyText(const K& key) const = 0;
    virtual std::string PayloadText(const V& payload) const = 0;

private:
    struct Inner {
        std::vector<uint64_t> order;  // registration order
        std::unordered_map<uint64_t, std::shared_ptr<Handler>> handlers;
    };
    std::unordered_map<K, Inner, KeyHash> observerDictionary;
};

}  // namespace Morvo::Observer

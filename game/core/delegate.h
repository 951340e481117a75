#pragma once
// A handler with an identity, so that it can be removed again by building it afresh from the
// same receiver and method: Delegate<void(float)>(this, &LifeDisplay::OnTick).
//
// The identity of a (receiver, member function) pair is the hash of the method bytes combined by
// exclusive-or with a hash of the receiver's address; a free function's is the hash of its
// address. A handler made from any other callable gets a fresh identity, shared only by its copies.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace core_detail {

inline uint64_t MixBits(uint64_t x) {
    // splitmix64's finaliser: neighbouring addresses end up far apart.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

inline uint64_t HashBytes(const void* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return MixBits(h);
}

template <class Method>
uint64_t HashMethod(const Method& method) {
    unsigned char bytes[sizeof(Method)];
    std::memcpy(bytes, &method, sizeof(Method));
    return HashBytes(bytes, sizeof(Method));
}

inline uint64_t NonZero(uint64_t id) {
    return id ? id : 1;
}

inline uint64_t FreshIdentity() {
    static std::atomic<uint64_t> next{1};
    // Odd multiples of a large constant never look like small counters and never repeat.
    return NonZero(MixBits(next.fetch_add(1)) | 1);
}

}  // namespace core_detail

// The identity of a listener made from a receiver and one of its member functions.
template <class Receiver, class Method>
requires std::is_member_function_pointer_v<Method> uint64_t ListenerIdentity(const Receiver* receiver,
                                                                             Method method) {
    return core_detail::NonZero(core_detail::HashMethod(method) ^
                                core_detail::MixBits(reinterpret_cast<uintptr_t>(receiver)));
}

template <class Function>
requires std::is_function_v<Function> uint64_t ListenerIdentity(Function* function) {
    return core_detail::NonZero(core_detail::HashMethod(function));
}

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}  // NOLINT: a null handler, ignored where handlers are attached

    template <class Receiver, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Receiver*, Args...>
    Delegate(Receiver* receiver, Method method)
        : fn(receiver ? Function([receiver, method](Args... args) -> R {
              return std::invoke(method, receiver, std::forward<Args>(args)...);
          })
                      : Function()),
          id(receiver ? ListenerIdentity(receiver, method) : 0) {}

    template <class F>
    requires std::is_function_v<F> && std::is_invocable_v<F*, Args...> Delegate(
        F* function)  // NOLINT: a free function is a handler as it stands
        : fn(function
                 ? Function([function](Args... args) -> R { return function(std::forward<Args>(args)...); })
                 : Function()),
          id(function ? ListenerIdentity(function) : 0) {}

    // Any other callable (a lambda). Only copies of this delegate compare equal to it.
    template <class F>
    requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, Args...>) explicit Delegate(F&& callable)
        : fn(std::forward<F>(callable)), id(core_detail::FreshIdentity()) {}

    R operator()(Args... args) const { return fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn); }
    uint64_t Identity() const { return id; }

    // Same receiver and method (or the same callable): equal, as two handlers of the game compare.
    bool operator==(const Delegate& other) const { return id == other.id; }

private:
    using Function = std::function<R(Args...)>;
    Function fn;
    uint64_t id = 0;
};

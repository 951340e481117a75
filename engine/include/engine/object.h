#pragma once
// Identity of engine objects and safe references to them.
//
// Every scene object and component gets an id from one table. A Ref holds the id,
// never a bare pointer, so once the object is destroyed the Ref simply reads empty:
// a pooled copy destroyed with its level, a target that died mid-attack.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never used: a default id is empty
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }

    // Resolves an id to a live object, or nullptr once it has been destroyed.
    static Object* Find(ObjectId id);
    static size_t LiveCount();

protected:
    // Makes every ref to this object read empty now, while the memory stays valid until the
    // runtime frees it at a safe point (nothing up the call stack is left holding a dead pointer).
    void ReleaseId();
    bool IdReleased() const { return id.index == 0; }

private:
    ObjectId id;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                                // NOLINT
    Ref(T* object) : id(object ? ToObject(object)->Id() : ObjectId{}) {}  // NOLINT: pointer → ref is safe
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    // A ref from a stored id; empty when the id names no live object of type T.
    static Ref FromId(ObjectId id) {
        Ref r;
        Object* o = Object::Find(id);
        if (o && dynamic_cast<T*>(o)) r.id = id;
        return r;
    }

    T* Get() const {
        Object* o = Object::Find(id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);  // interfaces that are not objects themselves
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() { id = {}; }
    ObjectId Id() const { return id; }
    // Two refs to the same object compare equal even after it has gone.
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static const Object* ToObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    ObjectId id;
};

struct ObjectIdHash {
    size_t operator()(ObjectId id) const noexcept { return (size_t(id.generation) << 32) ^ id.index; }
};

}  // namespace engine

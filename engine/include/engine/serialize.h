#pragma once
// One description of a type's stored fields serves loading, saving and copying.
//
// A component or record lists its fields once:
//     void Fields(engine::Archive& a) override {
//         a.Field("speed", speed);
//         a.Field("target", target);      // Ref<GameObject>: a path inside the template
//     }
// The same list is read by the template loader, the JSON writer and Instantiate.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class Component;

class Archive {
public:
    virtual ~Archive() = default;
    virtual bool Loading() const = 0;
    // True on the pass that only resolves references: values are left as they are.
    virtual bool RefsOnly() const { return false; }

    // Primitive values. With key == nullptr the value is the next element of the open array.
    virtual void Value(const char* key, bool& v) = 0;
    virtual void Value(const char* key, int32_t& v) = 0;
    virtual void Value(const char* key, int64_t& v) = 0;
    virtual void Value(const char* key, float& v) = 0;
    virtual void Value(const char* key, double& v) = 0;
    virtual void Value(const char* key, std::string& v) = 0;

    // Nested objects and arrays. When loading, Begin… returns false when the member is absent
    // (or has the wrong type, which is reported) and the caller skips the End… call.
    virtual bool BeginObject(const char* key) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginArray(const char* key, size_t& size) = 0;
    virtual void EndArray() = 0;
    virtual bool Has(const char* key) const = 0;  // saving: always true

    // A reference to a scene object or component inside the template being read or copied,
    // or to another stored template ("@Prefabs/Effects/Explosion").
    // `accepts` tells whether an object is of the wanted type; a path that names a scene object
    // resolves to the object itself or to its first component that `accepts` takes.
    using Accepts = bool (*)(const Object*);
    virtual void ObjectRef(const char* key, ObjectId& id, Accepts accepts) = 0;

    // Reports a fault at the current JSON path (loading only).
    virtual void Fail(const std::string& what) = 0;

    template <class T>
    void Field(const char* key, T& v);
};

// ---- how each kind of value is stored ------------------------------------------------------

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<Archive&>()))>>
    : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Archive::Field(const char* key, T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        Value(key, v);
    } else if constexpr (std::is_same_v<T, long> && !std::is_same_v<long, int64_t>) {
        int64_t t = v;
        Value(key, t);
        v = static_cast<long>(t);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations are stored by number, so renaming a value never breaks a stored file.
        int32_t t = static_cast<int32_t>(v);
        Value(key, t);
        v = static_cast<T>(t);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        size_t n = 2;
        if (!BeginArray(key, n)) return;
        if (n != 2)
            Fail("expected 2 numbers");
        else {
            Value(nullptr, v.x);
            Value(nullptr, v.y);
        }
        EndArray();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        size_t n = 3;
        if (!BeginArray(key, n)) return;
        if (Loading() && n == 2) {
            Value(nullptr, v.x);
            Value(nullptr, v.y);
            v.z = 0;
        } else if (n != 3)
            Fail("expected 2 or 3 numbers");
        else {
            Value(nullptr, v.x);
            Value(nullptr, v.y);
            Value(nullptr, v.z);
        }
        EndArray();
    } else if constexpr (std::is_same_v<T, Color>) {
        size_t n = 4;
        if (!BeginArray(key, n)) return;
        if (Loading() && n == 3) {
            Value(nullptr, v.r);
            Value(nullptr, v.g);
            Value(nullptr, v.b);
            v.a = 1;
        } else if (n != 4)
            Fail("expected 3 or 4 numbers");
        else {
            Value(nullptr, v.r);
            Value(nullptr, v.g);
            Value(nullptr, v.b);
            Value(nullptr, v.a);
        }
        EndArray();
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(v.Get())>;
        ObjectId id = v.Id();
        ObjectRef(key, id, [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; });
        if (Loading()) v = Ref<Target>::FromId(id);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        size_t n = v.size();
        if (!BeginArray(key, n)) return;
        if (Loading() && !RefsOnly()) v.assign(n, E{});
        for (size_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                bool b = v[i];
                Field(nullptr, b);
                v[i] = b;
            } else {
                Field(nullptr, v[i]);
            }
        }
        EndArray();
    } else if constexpr (HasFields<T>::value) {
        if (!BeginObject(key)) return;
        v.Fields(*this);
        EndObject();
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this type: give it a Fields(Archive&) member");
    }
}

}  // namespace engine

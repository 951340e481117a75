#pragma once
// A plain (non-component) singleton: made with its default constructor on first use.
#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
            instance->Initialize();
        }
        return instance.get();
    }

    virtual void Initialize() { initialized = true; }
    virtual void Preload() {}
    bool Initialized() const { return initialized; }

protected:
    Singleton() = default;
    bool initialized = false;

private:
    inline static std::unique_ptr<T> instance;
};

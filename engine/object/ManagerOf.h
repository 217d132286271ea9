#pragma once
#include <typeinfo>

#include "engine/EngineScoped.h"
#include "engine/object/Component.h"

namespace engine {

// Logs that code needed the manager no loaded scene made, then stops: a programmer's error.
[[noreturn]] void ManagerMissing(const std::type_info& manager);

// A component the game reaches through a global by design: `class X : public ManagerOf<X>`.
// `X::get` holds the one instance from just before its Awake (or its Start, for a manager
// others must not call before it has started) until just after its OnDestroy. It is
// engine-scoped: every engine keeps its own, and it is null again when that engine goes.
template <class T, LifeStep publishedAt = LifeStep::Awake>
class ManagerOf : public ComponentOf<T> {
public:
    static inline T* get = nullptr;

    // The instance, for a manager another scene makes; needing one that is not there stops the program.
    static T& Instance() {
        if (!get) [[unlikely]]
            ManagerMissing(typeid(T));
        return *get;
    }

protected:
    // Naming the scoping here has it made, at start-up, for every manager class.
    ManagerOf() { static_cast<void>(&scopedGet_); }

private:
    void Publish(LifeStep step) final {
        T* self = static_cast<T*>(this);
        if (step == publishedAt)
            get = self;
        else if (step == LifeStep::Destroyed && get == self)
            get = nullptr;
    }
    static inline const EngineScoped scopedGet_{get};
};

}  // namespace engine

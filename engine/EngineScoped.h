#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

// A process-wide variable that belongs to whichever engine runs: the game's `get` managers
// and its input gate are globals by design, yet two engines in one process (tests, tools)
// must not see each other's. Every engine keeps its own copy of each registered variable;
// entering an engine swaps its copies in, and when an engine goes away the variables go back
// to their first values.
class EngineScopedRegistry {
public:
    struct Slot {
        void* address;
        std::size_t size;
        std::vector<unsigned char> initial;
    };
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots;
        return slots;
    }
};

// Declare beside the variable, at namespace scope: `engine::EngineScoped scopedGet{Foo::get};`.
// Only trivially copyable values (pointers, flags, numbers) can be swapped.
class EngineScoped {
public:
    template <class T>
    explicit EngineScoped(T& variable) {
        static_assert(std::is_trivially_copyable_v<T>,
                      "an engine-scoped variable must be trivially copyable");
        EngineScopedRegistry::Slot slot{&variable, sizeof(T), std::vector<unsigned char>(sizeof(T))};
        std::memcpy(slot.initial.data(), &variable, sizeof(T));
        EngineScopedRegistry::Slots().push_back(std::move(slot));
    }
};

// One engine's copies of the registered variables.
class EngineScopedValues {
public:
    // Fresh copies: every variable at its first value.
    void Reset() {
        const auto& slots = EngineScopedRegistry::Slots();
        values_.resize(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) values_[i] = slots[i].initial;
    }
    // The variables now hold this engine's copies.
    void Load() {
        Grow();
        const auto& slots = EngineScopedRegistry::Slots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            std::memcpy(slots[i].address, values_[i].data(), slots[i].size);
    }
    // This engine's copies take the variables' values.
    void Save() {
        Grow();
        const auto& slots = EngineScopedRegistry::Slots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            std::memcpy(values_[i].data(), slots[i].address, slots[i].size);
    }
    // Every variable back to its first value.
    static void RestoreInitial() {
        for (const auto& slot : EngineScopedRegistry::Slots())
            std::memcpy(slot.address, slot.initial.data(), slot.size);
    }

private:
    // Variables registered after this engine was made start at their first values.
    void Grow() {
        const auto& slots = EngineScopedRegistry::Slots();
        for (std::size_t i = values_.size(); i < slots.size(); ++i) values_.push_back(slots[i].initial);
    }
    std::vector<std::vector<unsigned char>> values_;
};

}  // namespace engine

#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// Named float parameters of one renderer's material. Storage is inline and fixed, so a
// material copies and reads without touching the heap.
class Material {
public:
    static constexpr std::size_t kMaxFloats = 4;
    static constexpr std::size_t kMaxNameLength = 31;
    // The parameter that dissolves a sprite or image (0 intact .. 1 gone); spelled as the art expects.
    static constexpr std::string_view kDissolve = "_DissloveAmount";

    // Sets or adds a parameter; a fifth name or one longer than kMaxNameLength is logged and ignored.
    void SetFloat(std::string_view name, float value);
    // The value, or 0 if it was never set.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    // kDissolve clamped to 0..1, as the draw command carries it.
    float dissolve() const;

private:
    struct Param {
        std::array<char, kMaxNameLength> name{};
        unsigned char length = 0;
        float value = 0;
        std::string_view view() const { return {name.data(), length}; }
    };
    // Index of the parameter, or count_ when it is not set.
    std::size_t IndexOf(std::string_view name) const;

    std::array<Param, kMaxFloats> params_{};
    std::size_t count_ = 0;
};

}  // namespace engine

#pragma once
#include "engine/math/Vector.h"

// The colours the sprites are drawn with, so that labels and plain shapes match the art.
namespace scenes::palette {

inline constexpr engine::Color kInk = engine::Color::Rgb(0x2b2140);
inline constexpr engine::Color kCream = engine::Color::Rgb(0xfff4e0);
inline constexpr engine::Color kSun = engine::Color::Rgb(0xffd166);
inline constexpr engine::Color kCoral = engine::Color::Rgb(0xff6b6b);
inline constexpr engine::Color kMint = engine::Color::Rgb(0x06d6a0);
inline constexpr engine::Color kSky = engine::Color::Rgb(0x7ad3f0);
inline constexpr engine::Color kWhite = engine::Color::White();
inline constexpr engine::Color kClear = engine::Color::Black(0);

}  // namespace scenes::palette

#pragma once
#include "engine/math/Vector.h"

// Where the game world's pieces sit, in world units. The camera sees y -6..6 and, in the
// portrait viewport, x about -2.77..2.77; swipe objects are made at (0, 7), rest at
// (0, -3) on the table and leave to (-6, -3), (6, -3) or back up to (0, 7).
namespace scenes::layout {

inline constexpr float kCameraSize = 6;
inline constexpr float kViewHeight = 2 * kCameraSize;
inline constexpr float kViewWidth = kViewHeight * 1242 / 2688;

// The table's top edge; objects at rest stand on it with their base about 0.5 below it.
inline constexpr float kTableTop = -3.23f;
inline constexpr engine::Vec2 kTableSize{5.9f, 5.9f * 420 / 1400};
inline constexpr float kTableCentreY = kTableTop - kTableSize.y / 2;

// The character art is 900 x 1100; its line y = 800 goes just behind the table's top.
inline constexpr float kCharacterWidth = 4.6f;
inline constexpr float kCharacterUnit = kCharacterWidth / 900;
inline constexpr engine::Vec2 kCharacterSize{kCharacterWidth, 1100 * kCharacterUnit};
inline constexpr float kCharacterCentreY = -3.35f + 250 * kCharacterUnit;
// What of the character is drawn: from inside the table's apron (so no reaction shows it
// below the table) up to well above the head.
inline constexpr float kCharacterClipBottom = -4.6f;
inline constexpr float kCharacterClipTop = 3.0f;
inline constexpr engine::Vec2 kCharacterClip{6.0f, kCharacterClipTop - kCharacterClipBottom};
// The character's root sits at the clip's centre; its body rests below it.
inline constexpr float kCharacterRootY = (kCharacterClipTop + kCharacterClipBottom) / 2;
inline constexpr engine::Vec3 kBodyRest{0, kCharacterCentreY - kCharacterRootY, 0};

// The character's point (x, y) of the art, relative to the character's root.
constexpr engine::Vec3 CharacterPoint(float x, float y) {
    return kBodyRest + engine::Vec3{(x - 450) * kCharacterUnit, (550 - y) * kCharacterUnit, 0};
}

// Draw order of the world, back to front.
inline constexpr int kOrderBackground = -100;
inline constexpr int kOrderCharacter = 0;
inline constexpr int kOrderTable = 10;
inline constexpr int kOrderShadow = 19;
inline constexpr int kOrderObject = 20;
inline constexpr int kOrderTimer = 30;

}  // namespace scenes::layout

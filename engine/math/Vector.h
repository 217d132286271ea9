/*
 * Small value types for positions, colours, rectangles and 2D transforms. Affine holds an x/y
 * matrix plus a separate depth scale and offset, so rotation leaves z alone; in a product the
 * right-hand transform applies first, which puts a parent to the left of its child.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black(float alpha = 1) { return {0, 0, 0, alpha}; }
    // Takes red, green and blue from the high to the low byte of the lower 24 bits: 0xFF8000 gives
    // r 1, g 128/255 (about 0.502) and b 0. Higher bits are ignored.
    static constexpr Color Rgb(unsigned hex, float alpha = 1) {
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
    }
};

// Axis-aligned rectangle by its lower-left corner (world and canvas space, y up) or
// upper-left corner (window pixels, y down); the user of the rect says which.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// 2D affine transform with a separate depth, enough for a portrait 2D game.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    float tz = 0, sz = 1;

    // Scales, then rotates counter-clockwise (y up), then moves: (1, 0) with scale 2 and 90
    // degrees lands at about (0, 2) plus t.
    static Affine TRS(Vec3 t, float rotationDeg, Vec3 s) {
        const float r = rotationDeg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z, s.z};
    }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + sz * o.tz,    sz * o.sz};
    }
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, tz + sz * p.z}; }
    Affine Inverse() const {
        const float det = a * d - b * c;
        // A flattened transform, such as one with an x scale of 0, has no inverse; the identity is
        // returned instead.
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        const float isz = sz == 0 ? 0 : 1 / sz;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz * isz, isz};
    }
    // Lengths of the transformed axes, so the sign is lost: a mirroring scale of -1 reads back as
    // 1.
    Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    // The angle of the transformed x axis, within -180 to 180: a TRS of 270 degrees reads back as
    // about -90.
    float RotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

}  // namespace engine

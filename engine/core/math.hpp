/*
 * Provides plain values that are passed by copy and hold no shared state, with most arithmetic
 * inline so that it can be used freely in per-frame code. Vec2 turns into Vec3 implicitly, and the
 * interpolation helpers limit t to the range 0 to 1. Euler angles are in degrees at the interface,
 * while the trigonometry works in radians. Equality is exact throughout, so computed values that
 * differ only by rounding compare unequal.
 */
#pragma once
// Small value types of the world: vectors, a rotation, a colour and a rectangle.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: dividing by 0 gives infinities or NaN, so callers test the
    // divisor first, as MoveTowards does.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 can be passed wherever a Vec3 is taken and lands on the z
    // = 0 plane.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// Two Vec2 arguments pick this overload; a Vec2 with a Vec3 goes to the one above, so the z
// difference then counts.
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
// Turned counter-clockwise by an angle in radians.
inline Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// t outside 0 to 1 does not extrapolate: Lerp(10, 20, 1.5) is 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    // Returning the target itself ends the move exactly on it, without overshoot or rounding. From
    // (0,0,0) to (10,0,0) with a step of 3 the results are x = 3, 6, 9, then 10. The zero test
    // keeps a negative step from dividing by zero.
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// A rotation. The game is 2D, so most rotations are about z, but tweens and
// templates keep the full quaternion.
struct Quat {
    // The default is the identity, no rotation; all four zeros would not be a valid rotation.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat FromEulerDegrees(Vec3 e);
    Vec3 ToEulerDegrees() const;  // each angle in [0, 360)
    static Quat AboutZ(float degrees) { return FromEulerDegrees({0, 0, degrees}); }
    // Comes back wrapped: AboutZ(-90).ZDegrees() is about 270, not -90.
    float ZDegrees() const { return ToEulerDegrees().z; }
    // The order matters: a * b turns by b first and then by a.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

// Normalised linear interpolation, clamped.
Quat Nlerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // A default colour is opaque white, not transparent black.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool FromHex(const char* text, Color& out);
    uint8_t R8() const { return ToByte(r); }
    uint8_t G8() const { return ToByte(g); }
    uint8_t B8() const { return ToByte(b); }
    uint8_t A8() const { return ToByte(a); }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

private:
    // Clamped first so that values outside 0 to 1 cannot wrap in the byte, then rounded: 0.5 gives
    // 127.5 and so 128. Rounding rather than truncating also lets bytes survive FromRGBA8 and
    // back.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner in world units
    // All four edges count as inside, so a point on the border of two adjoining rectangles is in
    // both.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Strict comparisons: rectangles that only touch do not overlap. With x = 0, w = 10 beside x =
    // 10, the test 10 < 10 fails.
    bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine

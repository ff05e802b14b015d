/*
 * Converts rotations between Euler angles and quaternions, applies and blends them, and parses hex
 * colours. The two Euler conversions must keep the same Y * X * Z order, or a round trip changes
 * the rotation.
 */
#include "engine/core/math.hpp"

#include <cstring>
#include <cstdlib>

namespace engine {

Quat Quat::FromEulerDegrees(Vec3 e) {
    // Z, then X, then Y, as scene editors commonly apply them.
    float cx = std::cos(e.x * kDegToRad / 2), sx = std::sin(e.x * kDegToRad / 2);
    float cy = std::cos(e.y * kDegToRad / 2), sy = std::sin(e.y * kDegToRad / 2);
    float cz = std::cos(e.z * kDegToRad / 2), sz = std::sin(e.z * kDegToRad / 2);
    Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float; this keeps the result below
    // 360.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 Quat::ToEulerDegrees() const {
    // Inverse of FromEulerDegrees (Y * X * Z).
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of x = ±90, the y and z turns share an axis and cannot be told
    // apart, so y takes the whole turn and z is 0.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Vec3 Quat::Rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0};
    // The conjugate equals the inverse only for a unit quaternion; any other length would also
    // scale v.
    Quat inv{-x, -y, -z, w};
    Quat r = (*this) * p * inv;
    return {r.x, r.y, r.z};
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter way round.
    float sign = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
           a.w + (b.w * sign - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Digits are checked first because strtoul would also accept spaces, a sign or a "0x" prefix.
    // On failure out is left untouched.
    for (size_t i = 1; i <= n; ++i) {
        char c = text[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    unsigned long v = std::strtoul(text + 1, nullptr, 16);
    // Six digits get an opaque alpha: "#FF8000" becomes 0xFF8000FF.
    if (n == 6) v = (v << 8) | 0xFF;
    out = FromRGBA8((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

}  // namespace engine

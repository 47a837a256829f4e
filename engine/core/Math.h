/*
 * Plain value types and free functions with no state outside the values themselves: most operators
 * return a new value, and the compound ones change their left side in place. Angles enter in
 * degrees, become radians inside RotX, RotY and RotZ, and are combined by RotateEuler; TRS adds
 * scale and translation to that. Matrices then chain through operator*, with the right-hand one
 * acting first, and reach coordinates through MultiplyPoint or MultiplyVector. Interpolation on
 * the structs is unclamped, while mathf::Lerp clamps its factor.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles and
// the affine matrix of transforms. Angles are in degrees where the scene uses them.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumo {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact float comparison; for computed scalars that may differ by rounding, mathf::Approximately
  // is the tolerant test.
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vec2 normalized() const {
    float m = magnitude();
    // Vectors no longer than 1e-6 become zero, which avoids dividing by zero, so callers can't
    // assume the result has length 1.
    return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // The conversion from Vec2 is implicit and sets z to 0; going back drops z and has to be asked
  // for with xy().
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D code mixes both freely
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-6f ? Vec3{x / m, y / m, z / m} : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    // The order of arguments sets the sign: x cross y gives +z, y cross x gives -z.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float m = d.magnitude();
    // Returning the target itself makes arrival exact and prevents overshoot. The tiny-length test
    // also keeps the division below away from zero when maxDelta is negative. From the origin to
    // (3, 4, 0) with maxDelta 1, m is 5 and the result is (0.6, 0.8, 0).
    if (m <= maxDelta || m < 1e-9f) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Colour with float channels 0..1, straight (not premultiplied) alpha.
struct Color {
  // The default is opaque white, which leaves the other colour unchanged in operator*.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color RGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
  static constexpr Color Hex(uint32_t v, bool hasAlpha = false) {
    // Without hasAlpha the top byte is ignored and alpha is 255: 0xFF8000 gives r = 1, g =
    // 128/255, b = 0, a = 1.
    return hasAlpha ? RGBA8((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255)
                    : RGBA8((v >> 16) & 255, (v >> 8) & 255, v & 255, 255);
  }
  // Alpha is multiplied like the other channels, so two half-transparent colours give alpha 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // The colour channels are black, so a Lerp from here to white passes through grey; WithAlpha(0)
  // on the target colour fades without that darkening.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner (y up)
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 size() const { return {width, height}; }
  // All four edges count as inside, so a point on the border shared by two adjoining rectangles is
  // in both. A negative width or height contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// Column-major 4x4 affine matrix (m[col][row]).
struct Mat4 {
  // Each inner brace is a column, not a row: the first three hold the images of the x, y and z
  // axes and the last holds the translation.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
    return r;
  }
  // Euler angles in degrees applied in the order z, then x, then y.
  static Mat4 RotateEuler(Vec3 deg) {
    // Most objects (all of the interface) turn about z only, or not at all:
    // skip the products, which give the same values.
    if (deg.x == 0 && deg.y == 0) return deg.z == 0 ? Mat4{} : RotZ(deg.z);
    // The rightmost factor acts on a point first, so this product reads backwards from the order
    // of application. Swapping factors changes the result whenever more than one angle is
    // non-zero.
    return RotY(deg.y) * RotX(deg.x) * RotZ(deg.z);
  }
  static Mat4 RotX(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    // A positive angle turns +y towards +z.
    r.m[1][1] = c; r.m[1][2] = s; r.m[2][1] = -s; r.m[2][2] = c;
    return r;
  }
  static Mat4 RotY(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    // A positive angle turns +z towards +x, which is why the minus sign sits on the other side of
    // the diagonal than in RotX and RotZ.
    r.m[0][0] = c; r.m[0][2] = -s; r.m[2][0] = s; r.m[2][2] = c;
    return r;
  }
  static Mat4 RotZ(float deg) {
    Mat4 r;
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    // A positive angle turns +x towards +y: at 90 degrees (1, 0, 0) goes to about (0, 1, 0).
    r.m[0][0] = c; r.m[0][1] = s; r.m[1][0] = -s; r.m[1][1] = c;
    return r;
  }
  static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s) {
    Mat4 r = RotateEuler(eulerDeg);
    for (int row = 0; row < 3; ++row) {
      // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
      // acts before rotation, along the local axes. Together with the translation below this gives
      // Translate * Rotate * Scale without two full products.
      r.m[0][row] *= s.x; r.m[1][row] *= s.y; r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        // Column c of the result is this matrix applied to column c of o. The sums go into a
        // separate matrix because the operands are still being read.
        for (int k = 0; k < 4; ++k) v += m[k][row] * o.m[c][k];
        r.m[c][row] = v;
      }
    return r;
  }
  // Treats p as having a fourth coordinate of 1, so the translation applies; the last row is not
  // read, which is right only for affine matrices.
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Leaves the translation out, for directions and offsets. Scale still applies, so a unit vector
  // may come back with another length.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  // Inverse of an affine matrix (the last row is 0 0 0 1).
  Mat4 InverseAffine() const;
};

namespace mathf {
// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a descending range: a = 10, b = 0, v = 2.5 gives 0.75. Equal ends return 0
// instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing on the target exactly stops the value from swinging around it on later calls.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Equal within a few float epsilons scaled by magnitude.
inline bool Approximately(float a, float b) {
  // The second bound, about 9.5e-7, takes over for small magnitudes, where the relative one would
  // shrink to nothing near zero.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
// floor rounds down, so negative t wraps upwards: t = -1 with length 3 gives 2. The clamp catches
// rounding just outside the range; length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // One full cycle is twice the length, with the peak in the middle: t = 5, length 3 stays 5 after
  // Repeat, then gives 3 - 2 = 1.
  return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The weight 3t² - 2t³ has zero slope at both ends. At t = 0.25 it is 0.15625, so 0 to 10 gives
  // 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}
}  // namespace mathf

}  // namespace lumo

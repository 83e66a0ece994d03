/*
 * Supplies small value types whose operators return new values, so expressions chain without
 * shared state. Quaternion builds on Vector3's cross product and normalisation, and Matrix4x4
 * takes both to compose transforms. Lengths near zero are caught by thresholds that return a fixed
 * value instead of dividing, and cosines are clamped before acos so that rounding cannot produce
 * NaN. The longer quaternion and matrix methods are only declared here.
 */
#pragma once
/// Vectors, quaternions, matrices and colours with the conventions of the game:
/// left-handed, y up, z forward, angles in degrees where the game sees them.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace isles {

/// Degrees to radians and back.
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

/// Two-component vector (screen points, touch positions, UI sizes).
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less yields the zero vector, so the result is not guaranteed to have
    // length 1.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
    // Shortens without turning: (3, 4) with max 2.5 is scaled by 0.5 to (1.5, 2). Shorter vectors
    // pass through unchanged.
    static Vector2 ClampMagnitude(Vector2 v, float max) { float m = v.magnitude(); return m > max && m > 0 ? v * (max / m) : v; }
};

/// Three-component vector (positions, directions, velocities, Euler angles).
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: an index other than 0 or 1 selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; compare it with a squared distance.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector, or zero for a vector too short to normalise.
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right x up gives forward, and up x forward gives right. Swapping the operands negates the
    // result.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component; this is not a dot or cross product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f)); }
    // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Moves a toward b by at most maxDelta without overshooting.
    static Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
        Vector3 d = b - a;
        float m = d.magnitude();
        // Returning b itself leaves no rounding remainder, so callers can test for arrival with
        // ==. The m == 0 test matters for a negative maxDelta, which moves a away from b and would
        // otherwise divide by zero.
        return (m <= maxDelta || m == 0) ? b : a + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float max) { float m = v.magnitude(); return m > max && m > 0 ? v * (max / m) : v; }
    // Dividing by Dot(n, n) means n need not be unit length: v = (3, 4, 0) on n = (0, 2, 0) gives
    // n * (8 / 4) = (0, 4, 0). A near-zero n gives zero.
    static Vector3 Project(Vector3 v, Vector3 n) { float d = Dot(n, n); return d < 1e-12f ? Vector3{} : n * (Dot(v, n) / d); }
    // Removes the part of v along the normal n, so (3, 4, 0) becomes (3, 0, 0) for a normal along
    // y. With a zero normal v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
    /// Unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        // One square root covers both lengths, so neither input has to be normalised.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the ratio of parallel vectors just past 1, where acos returns NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * Rad2Deg;
    }
    /// Angle in degrees from a to b, signed by the rotation about axis.
    static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        float angle = Angle(a, b);
        // Only the direction of axis matters, not its length. Forward to right about up is +90 and
        // the reverse is -90; when the dot product is 0, as for opposite vectors, the angle stays
        // positive.
        return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// Rotation as a unit quaternion. Euler angles are applied z, then x, then y (roll, pitch, yaw).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // The product applies q first and then this rotation, so the order of the factors matters.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    /// Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        // Expands q * v * conjugate(q) into two cross products. The shortcut holds for unit
        // quaternions; other lengths would distort the vector.
        Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components, so q and -q count as different although they rotate alike; Angle treats
    // them as equal.
    constexpr bool operator==(const Quaternion&) const = default;

    // The axis may have any usable length, as it is normalised here. Quaternions store the half
    // angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float h = degrees * Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    /// Rotation from Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, which gives the z, x, y order. eulerAngles inverts
        // exactly this product, so the two must change together.
        return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }
    // The conjugate equals the inverse only at unit length; nothing is divided here.
    static constexpr Quaternion Inverse(Quaternion q) { return q.conjugate(); }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        // A quaternion with almost no length holds no rotation, so identity stands in for it.
        return m < 1e-9f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value makes q and -q equal, and the cap at 1 keeps acos in its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.f);
        // The dot product is the cosine of half the angle, hence the factor 2: 0.707 gives 45,
        // then 90 degrees. Near 1 the result snaps to 0, which RotateTowards relies on.
        return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
    }
    /// Rotation whose forward is the given direction and whose up is as close to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

/// Column-major 4x4 matrix (the layout OpenGL uploads directly).
struct Matrix4x4 {
    // A default matrix is identity; Orthographic and inverse fill in or return this starting
    // value.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Columns are contiguous, so at(0, 3), the x translation, is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
};

/// RGBA colour, components 0..1.
struct Color {
    // The default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled as well, and neither this nor the addition clamps to 0..1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    /// Colour from 0..255 components.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

/// Scalar helpers with the game's semantics.
namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Infinity = INFINITY;
// A NaN passes through, because both comparisons are false.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal bounds give 0 instead of dividing by zero. Reversed bounds work: (10, 0, 2.5) gives -7.5 /
// -10 = 0.75.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// Snaps to b once it is within maxDelta, so repeated calls do not oscillate around the target.
inline float MoveTowards(float a, float b, float maxDelta) { return std::fabs(b - a) <= maxDelta ? b : a + (b > a ? maxDelta : -maxDelta); }
/// Wraps an angle difference into (-180, 180].
inline float DeltaAngle(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: from 350 to
    // 10, -340 becomes 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
// Takes the short way round but does not wrap the result: halfway from 350 to 10 is 360.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// floor makes negative input wrap upwards: Repeat(-1, 3) = -1 + 3 = 2. The clamp absorbs rounding,
// and a zero length returns 0.
inline float Repeat(float t, float length) { return length == 0 ? 0 : Clamp(t - std::floor(t / length) * length, 0.f, length); }
// Rises from 0 to length and falls back over a period of twice the length: t = 4 with length 3
// gives 3 - |4 - 3| = 2.
inline float PingPong(float t, float length) { float r = Repeat(t, length * 2.f); return length - std::fabs(r - length); }
// Zero counts as positive, so the result is not 0 for any input.
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
/// Ratio that gives 0 instead of NaN or infinity when the denominator is zero.
constexpr float SafeDivide(float num, float den) { return den == 0 ? 0.f : num / den; }
/// Round to nearest, ties to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Here a and b are the output values and t the fraction, unlike the shader function with edges.
// From 0 to 10, t = 0.25 eases to 0.15625 and gives 1.5625.
inline float SmoothStep(float a, float b, float t) { t = Clamp01(t); t = t * t * (3.f - 2.f * t); return a + (b - a) * t; }
}  // namespace Mathf

}  // namespace isles

/*
 * Computes the ground height of one island at a point from its parameters and random numbers drawn
 * once in the constructor. Height divides the distance from the centre by the coast radius in that
 * direction, then gives a sloping seabed outside and beach, hills and mountain inside. After
 * construction the same point gives the same height.
 */
#include "world/gen/IslandShape.h"

#include <cmath>

namespace isles {
namespace {

// Smooth value noise from a fixed lattice hash; the offset drawn per island makes it vary with the seed.
float Lattice(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

float ValueNoise(float x, float y) {
    // Floor, not a cast, so tx and ty stay in 0..1 for negative coordinates too.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Mathf::LerpUnclamped(Lattice(ix, iy), Lattice(ix + 1, iy), tx);
    float b = Mathf::LerpUnclamped(Lattice(ix, iy + 1), Lattice(ix + 1, iy + 1), tx);
    return Mathf::LerpUnclamped(a, b, ty);
}

}  // namespace

IslandShape::IslandShape(const IslandParams& params, Pcg32& rng) : params_(params) {
    for (float& p : phase_) p = rng.Range(0.f, 2 * Mathf::PI);
    hillOffset_ = {rng.Range(0.f, 1000.f), rng.Range(0.f, 1000.f)};
}

float IslandShape::CoastRadius(Vector2 p) const {
    Vector2 d = p - params_.center;
    float a = std::atan2(d.x, d.y);
    // Whole multiples of the angle make the coast close on itself after a full turn. The
    // amplitudes add up to 0.15, which keeps the result below MaxRadius.
    float wave = 0.07f * std::sin(2 * a + phase_[0]) + 0.05f * std::sin(3 * a + phase_[1]) +
                 0.03f * std::sin(5 * a + phase_[2]);
    return params_.radius * (1 + wave);
}

Vector2 IslandShape::CoastPoint(float headingDegrees) const {
    Vector2 dir = HeadingDir(headingDegrees);
    return params_.center + dir * CoastRadius(params_.center + dir);
}

float IslandShape::Hills(Vector2 p) const {
    Vector2 q = (p + hillOffset_) / 260.f;
    float n = 0.55f * ValueNoise(q.x, q.y) + 0.3f * ValueNoise(q.x * 2.1f, q.y * 2.1f) +
              0.15f * ValueNoise(q.x * 4.3f, q.y * 4.3f);
    return params_.hills * n;
}

float IslandShape::Mountain(Vector2 p) const {
    if (params_.mountain <= 0) return 0;
    float d = Vector2::Distance(p, params_.mountainCenter);
    float t = 1 - d / params_.mountainRadius;
    if (t <= 0) return 0;
    float h = params_.mountain * std::pow(t, 1.5f);
    if (params_.crater > 0 && d < params_.crater) h = std::min(h, CraterFloor() + 6 * (d / params_.crater));
    return h;
}

float IslandShape::CraterFloor() const {
    // Repeats the cone formula of Mountain at d = crater; change both together.
    float rim = params_.mountain * std::pow(1 - params_.crater / params_.mountainRadius, 1.5f);
    return rim - 30.f;
}

float IslandShape::Height(Vector2 p) const {
    float coast = CoastRadius(p);
    float d = Vector2::Distance(p, params_.center) / coast;
    // The seabed falls 7 cm per metre: 100 m offshore gives -7.3, and -40 is the deepest.
    if (d >= 1) return -std::min(40.f, 0.3f + (d - 1) * coast * 0.07f);
    float t = 1 - d;
    float beach = 3.1f * Mathf::SmoothStep(0, 1, t / 0.06f);
    float inland = Mathf::SmoothStep(0, 1, (t - 0.05f) / 0.2f);
    float h = -0.3f + beach + Hills(p) * inland + Mountain(p) * inland;
    // Inside the crater the hills are left out, so they cannot make the floor uneven.
    if (params_.crater > 0 && Vector2::Distance(p, params_.mountainCenter) < params_.crater) h = Mountain(p) - 0.3f + beach;
    return h;
}

}  // namespace isles

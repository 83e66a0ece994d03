/*
 * Decides whether the stored shadow map still serves a view, and computes the light matrix when it
 * does not. Plan only reads the cache; Drawn stores the state that later plans compare with, so it
 * must follow each redraw.
 */
#include "engine/render/detail/ShadowMapCache.h"

#include <algorithm>
#include <cmath>

namespace isles::detail {
namespace {

constexpr int kMinSize = 256, kMaxSize = 8192;

}  // namespace

ShadowMapSettings ShadowMapSettings::ForDevice(bool shadesOnCpu) {
    ShadowMapSettings s;
    if (!shadesOnCpu) return s;
    // Depth texels cost the rasteriser threads by area; casters move a few centimetres a frame.
    s.resolutionScale = 0.5f;
    s.refreshInterval = 2;
    s.compactDepth = true;
    return s;
}

ShadowMapUse ShadowMapCache::Plan(const ShadowMapRequest& request, uint64_t frame) const {
    ShadowMapUse use;
    const int full = std::clamp(request.qualityResolution, kMinSize, kMaxSize);
    const float scale = request.capture ? 1.f : std::clamp(settings_.resolutionScale, 0.f, 1.f);
    use.size = std::clamp(static_cast<int>(std::lround(full * scale)), kMinSize, kMaxSize);
    // Taken from the full size, not the scaled one: 2048 at scale 0.5 draws 1024 texels but still
    // filters in steps of 1/2048.
    use.filterTexel = 1.f / static_cast<float>(std::max(full, use.size));
    const float radius = std::max(request.radius, 1.f);
    // Every condition must hold to keep the map. With an interval of 2, a map drawn on frame 10
    // serves frame 11 and is redrawn on frame 12.
    const bool keep = valid_ && !request.capture && use.size == size_ && std::fabs(radius - radius_) <= radius * 1e-4f &&
                      Vector3::Dot(request.sunDirection, sun_) >= 0.99999f &&
                      Vector3::Distance(request.center, center_) <= radius * settings_.moveTolerance &&
                      frame - frame_ < static_cast<uint64_t>(std::max(settings_.refreshInterval, 1));
    use.redraw = !keep;
    use.center = keep ? center_ : request.center;
    use.radius = radius;
    // A kept map needs the matrix it was drawn with, since its texels match no other.
    use.lightViewProj = keep ? lightViewProj_ : Fit(request.center, radius, request.sunDirection, use.size);
    return use;
}

void ShadowMapCache::Drawn(const ShadowMapRequest& request, const ShadowMapUse& use, uint64_t frame) {
    // A capture overwrites the stored state, so the next live frame has to redraw.
    valid_ = !request.capture;
    frame_ = frame;
    size_ = use.size;
    center_ = use.center;
    radius_ = use.radius;
    sun_ = request.sunDirection;
    lightViewProj_ = use.lightViewProj;
}

Matrix4x4 ShadowMapCache::Fit(Vector3 center, float radius, Vector3 sunDirection, int size) {
    Vector3 dir = sunDirection.normalized();
    // A nearly vertical sun would be parallel to the up vector and leave the rotation undefined.
    Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    Matrix4x4 base = Matrix4x4::TRS({}, rot, Vector3::one()).inverse();
    Vector3 c = base.MultiplyPoint3x4(center);
    float texel = 2 * radius / static_cast<float>(std::max(size, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Puts the centre at depth radius + kCasterReach, the middle of the range: a radius of 50
    // gives 350 of 700.
    Matrix4x4 shift = Matrix4x4::TRS({-c.x, -c.y, -(c.z - radius - kCasterReach)}, Quaternion::identity(), Vector3::one());
    return Matrix4x4::Orthographic(radius, 1.f, 0.f, 2 * radius + 2 * kCasterReach) * shift * base;
}

}  // namespace isles::detail

#pragma once
/// When the sun's shadow map is redrawn and at what size: a software rasteriser draws a smaller
/// map and lets one drawing serve a few frames while the view stays put.
#include <cstdint>

#include "engine/core/Math.h"

namespace isles::detail {

/// How a device sizes and refreshes the shadow map.
struct ShadowMapSettings {
    float resolutionScale = 1;    ///< share of the quality level's texels per side for live frames
    int refreshInterval = 1;      ///< frames one drawing serves (1: every frame)
    float moveTolerance = 0.02f;  ///< share of the map's radius the covered area may move before an early redraw
    bool compactDepth = false;    ///< 16-bit depth texels in place of 24-bit
    /// The defaults on a graphics card; half the texels, every other frame and 16-bit depth on a software rasteriser.
    static ShadowMapSettings ForDevice(bool shadesOnCpu);
};

/// What one view asks of the shadow map.
struct ShadowMapRequest {
    int qualityResolution = 2048;  ///< texels per side the quality level names
    Vector3 center;                ///< world centre of the covered area
    float radius = 1;              ///< metres
    Vector3 sunDirection;          ///< normalised, the way the light travels
    bool capture = false;          ///< a screenshot: full size, drawn fresh
};

/// The map a view samples: drawn this frame or kept from an earlier one.
struct ShadowMapUse {
    bool redraw = true;
    int size = 0;  ///< texels per side
    Matrix4x4 lightViewProj;
    Vector3 center;
    float radius = 1;
    /// Texel of the quality level's full-size map (0..1 units), so the filter keeps its width in metres.
    float filterTexel = 0;
};

class ShadowMapCache {
public:
    explicit ShadowMapCache(ShadowMapSettings settings) : settings_(settings) {}
    const ShadowMapSettings& settings() const { return settings_; }
    /// The map for this request on live frame `frame`; when `redraw` is set the caller draws it
    /// with `lightViewProj` (from `Fit`) and then calls `Drawn`.
    ShadowMapUse Plan(const ShadowMapRequest& request, uint64_t frame) const;
    /// Records the map just drawn for `use` (a capture's map is never reused).
    void Drawn(const ShadowMapRequest& request, const ShadowMapUse& use, uint64_t frame);
    /// The light's view-projection for a map of `size` texels around `center`, snapped to whole
    /// texels so the map does not shimmer as the view moves.
    static Matrix4x4 Fit(Vector3 center, float radius, Vector3 sunDirection, int size);
    /// Metres in front of the covered area (toward the sun) whose casters still reach it.
    static constexpr float kCasterReach = 300.f;

private:
    ShadowMapSettings settings_;
    bool valid_ = false;
    uint64_t frame_ = 0;
    int size_ = 0;
    Vector3 center_, sun_;
    float radius_ = 0;
    Matrix4x4 lightViewProj_;
};

}  // namespace isles::detail

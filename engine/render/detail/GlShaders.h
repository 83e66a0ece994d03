#pragma once
/// GLSL 3.30 sources of the renderer's programs and a compile helper.
#include <string>

namespace isles::detail {

struct GlShaderSource {
    std::string vertex, fragment;
};

/// Which paths one lit-surface program compiles in.
struct SurfaceVariant {
    int shading = 0;     // ShadingModel: 0 lit, 1 unlit, 2 terrain, 3 sea
    bool textured = false;
    int shadowTaps = 0;  // taps per side of the shadow filter; 0 = no shadows
    int fogMode = 0;     // 0 off, 1 linear, 2 exponential, 3 exponential squared
    /// A variant from the material's shading and texturing, the PCF kernel radius (-1: no shadows) and the fog.
    static SurfaceVariant Of(int shading, bool textured, int shadowKernel, int fogMode);
    /// A small integer naming the variant, for program caches.
    int key() const { return ((shading * 2 + (textured ? 1 : 0)) * 8 + shadowTaps) * 4 + fogMode; }
    std::string Defines() const;
};

/// The programs: lit surfaces, shadow depth, sky, effects, composite (post effects), overlay.
class GlShaders {
public:
    static GlShaderSource Surface(const SurfaceVariant& variant);
    static GlShaderSource ShadowDepth();
    static GlShaderSource Sky();
    static GlShaderSource Effects();
    /// The composite with the posterise-and-outline look and/or the vignette compiled in.
    static GlShaderSource Composite(bool stylized, bool vignette);
    static GlShaderSource Overlay();
    /// Compiles and links; 0 (logged with the driver's message) on failure.
    static unsigned Build(const GlShaderSource& source, const std::string& name);
};

}  // namespace isles::detail

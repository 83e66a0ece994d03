#pragma once
/// GLSL 3.30 sources of the renderer's programs and a compile helper.
#include <string>

namespace isles::detail {

struct GlShaderSource {
    const char* vertex;
    const char* fragment;
};

/// The programs: lit surfaces, shadow depth, sky, effects, composite (post effects), overlay.
class GlShaders {
public:
    static GlShaderSource Surface();
    static GlShaderSource ShadowDepth();
    static GlShaderSource Sky();
    static GlShaderSource Effects();
    static GlShaderSource Composite();
    static GlShaderSource Overlay();
    /// Compiles and links; 0 (logged with the driver's message) on failure.
    static unsigned Build(const GlShaderSource& source, const std::string& name);
};

}  // namespace isles::detail

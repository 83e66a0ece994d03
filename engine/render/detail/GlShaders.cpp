/*
 * Holds the GLSL of the renderer's programs and turns a vertex and fragment pair into a linked
 * program. Surface and Composite put preprocessor defines in front of shared text, so each variant
 * compiles only the branches it uses, while the other sources are fixed. Build compiles and links
 * whichever pair it is given and answers 0 after logging a failure. The attribute locations and
 * uniform names in these strings are a contract with the code that feeds the programs: a change
 * here must be matched there.
 */
#include "engine/render/detail/GlShaders.h"

#include <epoxy/gl.h>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace isles::detail {
namespace {

// Fog shared by the lit and effect programs.
constexpr const char* kFog = R"(
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
vec3 applyFog(vec3 col, float dist) {
    float f = 0.0;
    if (uFogMode == 1) f = clamp((dist - uFogParams.y) / (uFogParams.z - uFogParams.y), 0.0, 1.0);
    else if (uFogMode == 2) f = 1.0 - exp(-uFogParams.x * dist);
    else if (uFogMode == 3) { float d = uFogParams.x * dist; f = 1.0 - exp(-d * d); }
    return mix(col, uFogColor, f);
}
)";

// Two C strings can't be added with +, so the first becomes a std::string.
std::string Join(const char* a, const char* b) { return std::string(a) + b; }

// Compiles one stage and returns its shader name, or 0 on failure. GL never hands out 0 as a name,
// so callers can test the result directly. The failed object is deleted here, leaving nothing for
// the caller to free.
unsigned Compile(GLenum type, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // Drivers usually count lines from the top of the assembled source, so in a Surface shader
        // the version line and four defines come before the GLSL written below.
        Debug::LogErrorf("Shader {} ({}) failed: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Maps the kernel index to taps per axis: -1 (no shadows) gives 0, 0 gives 1, and 2 gives 3, which
// costs 9 shadow samples per pixel.
SurfaceVariant SurfaceVariant::Of(int shading, bool textured, int shadowKernel, int fogMode) {
    SurfaceVariant v;
    v.shading = shading;
    v.textured = textured;
    v.shadowTaps = shadowKernel < 0 ? 0 : shadowKernel + 1;
    v.fogMode = fogMode;
    return v;
}

// The trailing newline matters, as shader text is appended straight after it and a directive ends
// only at its line end.
std::string SurfaceVariant::Defines() const {
    return fmt::format("#define SHADING {}\n#define TEXTURED {}\n#define SHADOW_TAPS {}\n#define FOG_MODE {}\n", shading, textured ? 1 : 0,
                       shadowTaps, fogMode);
}

// SHADING picks the look. 1 is unlit, base colour plus emission. 2 is lit and tinted by world
// height, towards the water colour from 0 down to -5 and towards the border colour in a band
// around 0.2. 3 is the sea, coloured by the depth of the floor below it. Any other value gets
// plain lighting.
GlShaderSource GlShaders::Surface(const SurfaceVariant& variant) {
    // A software rasteriser runs both sides of every branch, so each shading model, fog mode,
    // shadow kernel and texturing is its own program with only its path compiled in.
    const std::string defines = variant.Defines();
    // Locations 3 to 6 hold the four columns of the instance matrix. The sea swell is added in
    // world space, before vWorld is stored, so the fragment stage sees the moved surface. Its two
    // waves add up to at most 0.22 + 0.18 = 0.40, which must stay below the kBoxMargin of
    // GlHiddenSurfaces, or waves could leave the box that is tested in their place.
    static const char* vs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform float uTime;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 w = mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0);
#if SHADING == 3
    w.y += sin(w.x * 0.09 + uTime * 1.1) * 0.22 + sin(w.z * 0.12 + w.x * 0.04 + uTime * 0.8) * 0.18;
#endif
    vWorld = w.xyz;
    vColor = aColor;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * w;
}
)";
    // Normals come from screen derivatives of the world position, so faces look flat and meshes
    // need no normals; they are turned towards the eye, which lights both sides. Shadow bias grows
    // from one to four times as the sun reaches a grazing angle. With 3 taps the offsets are -1.5,
    // 0 and 1.5 texels, and shadows fade out over the last 15% of the sphere's radius. Sea outside
    // the floor texture takes a floor at -100, so it is drawn as deep water without foam.
    static const char* fs = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform float uTexVisibility;
uniform vec3 uCamPos;
uniform vec3 uViewDir;
uniform int uOrtho;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform float uShadowStrength;
uniform vec4 uShadowSphere;
uniform vec4 uWaterColor;
uniform vec4 uBorderColor;
uniform sampler2D uSeaFloor;
uniform vec4 uSeaFloorRect;
uniform int uSeaFloorOn;
uniform vec4 uShallow;
uniform vec4 uDeep;
uniform vec4 uFoam;
uniform vec2 uSeaParams;
uniform float uTime;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
vec3 applyFog(vec3 col, float dist) {
#if FOG_MODE == 1
    float f = clamp((dist - uFogParams.y) / (uFogParams.z - uFogParams.y), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = 1.0 - exp(-uFogParams.x * dist);
#elif FOG_MODE == 3
    float d = uFogParams.x * dist;
    float f = 1.0 - exp(-d * d);
#else
    float f = 0.0;
#endif
    return mix(col, uFogColor, f);
}
float shadowFactor(vec3 world, float ndl) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec4 p = uShadowMatrix * vec4(world, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = uShadowBias * (1.0 + 3.0 * (1.0 - ndl));
    // Each tap is already a bilinear 2x2 comparison, so taps 1.5 texels apart cover nearly
    // the footprint of a grid twice as wide one texel apart at under half the samples.
    float sum = 0.0;
    float mid = float(SHADOW_TAPS - 1) * 0.5;
    for (int x = 0; x < SHADOW_TAPS; ++x)
        for (int y = 0; y < SHADOW_TAPS; ++y) {
            vec2 o = (vec2(x, y) - mid) * 1.5;
            sum += texture(uShadowMap, vec3(c.xy + o * uShadowTexel, c.z - bias));
        }
    float lit = sum / float(SHADOW_TAPS * SHADOW_TAPS);
    float fade = smoothstep(uShadowSphere.w * 0.85, uShadowSphere.w, distance(world, uShadowSphere.xyz));
    return mix(mix(1.0, lit, uShadowStrength), 1.0, fade);
#endif
}
void main() {
    vec4 base = uColor * vColor;
#if TEXTURED
    vec4 t = texture(uTex, vUv);
    base.rgb *= mix(vec3(1.0), t.rgb, uTexVisibility);
    base.a *= t.a;
#endif
    float alpha = base.a;
#if SHADING == 1
    vec3 col = base.rgb + uEmission;
#else
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uOrtho == 1 ? -uViewDir : uCamPos - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
#if SHADING == 3
    float floorH = -100.0;
    if (uSeaFloorOn == 1) {
        vec2 uv = (vWorld.xz - uSeaFloorRect.xy) / uSeaFloorRect.zw;
        if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) floorH = texture(uSeaFloor, uv).r;
    }
    float depth = max(0.0, -floorH);
    float d = clamp(depth / uSeaParams.x, 0.0, 1.0);
    vec3 water = mix(uShallow.rgb, uDeep.rgb, sqrt(d)) * base.rgb;
    float wave = 0.5 + 0.5 * sin(uTime * 1.7 + (vWorld.x + vWorld.z) * 0.3);
    float foam = 1.0 - smoothstep(uSeaParams.y * (0.5 + 0.6 * wave), uSeaParams.y * (1.1 + 0.8 * wave), depth);
    float sh = shadowFactor(vWorld, ndl);
    vec3 h = normalize(-uSunDir + normalize(toEye));
    float spec = pow(max(dot(n, h), 0.0), 60.0) * 0.55 * sh;
    vec3 col = water * (amb * 0.55 + uSunColor * (0.35 + 0.65 * ndl) * mix(1.0, sh, 0.6)) + spec * uSunColor;
    col = mix(col, uFoam.rgb * (amb * 0.5 + uSunColor * 0.7), foam * 0.85);
    alpha = max(mix(0.45, 0.93, smoothstep(0.0, 5.0, depth)), foam * 0.9) * base.a;
#else
#if SHADING == 2
    float y = vWorld.y;
    float under = clamp(-y / 5.0, 0.0, 1.0);
    base.rgb = mix(base.rgb, uWaterColor.rgb, under * uWaterColor.a);
    float band = 1.0 - smoothstep(0.05, 0.5, abs(y - 0.2));
    base.rgb = mix(base.rgb, uBorderColor.rgb, band * uBorderColor.a * 0.5);
#endif
    float sh = shadowFactor(vWorld, ndl);
    vec3 col = base.rgb * (amb + uSunColor * ndl * sh) + uEmission;
#endif
#endif
#if FOG_MODE == 0
    fragColor = vec4(col, alpha);
#else
    float dist = uOrtho == 1 ? 0.0 : length(uCamPos - vWorld);
    fragColor = vec4(applyFog(col, dist), alpha);
#endif
}
)";
    // GLSL wants the version line before anything but comments and blanks, so the defines follow
    // it. Both stages get the same defines, which keeps the swell and the sea colouring in step.
    const std::string head = "#version 330 core\n" + defines;
    return {head + vs, head + fs};
}

// Writes depth only, so the fragment stage is empty. Position and instance matrix sit at the same
// locations as in Surface, which lets one vertex layout serve both.
GlShaderSource GlShaders::ShadowDepth() {
    return {R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)",
            R"(#version 330 core
void main() {}
)"};
}

// One triangle made from gl_VertexID covers the screen without a vertex buffer: ids 0, 1 and 2
// give (-1,-1), (3,-1) and (-1,3). It lies on the far plane, so a depth test against a cleared
// buffer must accept equal depth. The ray runs from the unprojected near point to the far point,
// which suits perspective and orthographic views alike. Fog covers everything below the horizon
// and thins to nothing at a height of 0.35.
GlShaderSource GlShaders::Sky() {
    return {R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
            R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunDisc;
uniform float uFogOn;
uniform vec3 uFogColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 col = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, pow(min(-y * 4.0, 1.0), 0.5));
    float s = max(dot(dir, -uSunDir), 0.0);
    col += uSunColor * uSunDisc * (smoothstep(0.9993, 0.9997, s) * 0.9 + pow(s, 180.0) * 0.25 + pow(s, 12.0) * 0.06);
    col = mix(col, uFogColor, uFogOn * (y < 0.0 ? 1.0 : (1.0 - smoothstep(0.0, 0.35, y)) * 0.85));
    fragColor = vec4(col, 1.0);
}
)"};
}

// Turns each quad into a soft round spot. Its radius r is 0 at the centre and 1 at the middle of a
// side; alpha is full up to 0.55 and gone at 1, so the corners, at about 1.41, are discarded.
// Positions are already in world space, so no instance matrix is applied.
GlShaderSource GlShaders::Effects() {
    static const std::string vs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
    // The fog text goes between the uniforms and main because GLSL needs applyFog declared before
    // it is called. Here the mode is a uniform, not a define as in Surface.
    static const std::string fs = Join(R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCamPos;
uniform int uOrtho;
)", kFog) + R"(
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    if (a <= 0.001) discard;
    vec3 col = uOrtho == 1 ? vColor.rgb : applyFog(vColor.rgb, length(uCamPos - vWorld));
    fragColor = vec4(col, vColor.a * a);
}
)";
    return {vs.c_str(), fs.c_str()};
}

// STYLIZED reduces the colours to steps and draws outlines from depth; VIGNETTE darkens the
// corners. With both off, the scene colour is copied through with alpha 1.
GlShaderSource GlShaders::Composite(bool stylized, bool vignette) {
    // One program per look, so a plain frame reads no depth neighbours on a software rasteriser.
    const std::string head = fmt::format("#version 330 core\n#define STYLIZED {}\n#define VIGNETTE {}\n", stylized ? 1 : 0, vignette ? 1 : 0);
    // With uLevels at 4, a channel of 0.6 snaps to 0.5 and, mixed at 85%, ends at 0.515.
    // linearDepth turns a stored 0 into the near distance and 1 into the far one. Silhouettes use
    // the depth step divided by the depth, so a step from 10 to 11 counts as 0.1 and draws most of
    // a line at any distance before the fade. The vignette factor 1.41421 puts r at 1 in the
    // corners.
    return {head + R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
            head + R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform float uPixelScale;
uniform vec2 uVignetteParams;  // intensity, radius
uniform float uLevels;
uniform vec4 uOutline;  // rgb, strength
uniform vec2 uNearFar;
uniform int uOrtho;
float linearDepth(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    if (uOrtho == 1) return n + (z + 1.0) * 0.5 * (f - n);
    return 2.0 * n * f / ((f + n) - z * (f - n));
}
void main() {
    vec3 col = texture(uScene, vUv).rgb;
#if STYLIZED
    {
        vec3 q = floor(col * uLevels + 0.5) / uLevels;
        col = mix(col, q, 0.85);
        vec2 o = uTexel * uPixelScale;
        float d = linearDepth(vUv);
        float edge = 0.0;
        // Outlines fade out by 0.6 of the far clip: the sky and the distance need no neighbours.
        if (d < uNearFar.y * 0.6) {
            float dl = linearDepth(vUv - vec2(o.x, 0.0)), dr = linearDepth(vUv + vec2(o.x, 0.0));
            float dd = linearDepth(vUv - vec2(0.0, o.y)), du = linearDepth(vUv + vec2(0.0, o.y));
            float sil = max(max(abs(dl - d), abs(dr - d)), max(abs(du - d), abs(dd - d))) / d;
            // Planes are linear in screen space in inverse depth (perspective) or depth (orthographic),
            // so a second difference there is zero on flat faces and large at creases.
            float il = uOrtho == 1 ? dl : 1.0 / dl, ir = uOrtho == 1 ? dr : 1.0 / dr, ic = uOrtho == 1 ? d : 1.0 / d;
            float iu = uOrtho == 1 ? du : 1.0 / du, id = uOrtho == 1 ? dd : 1.0 / dd;
            float crease = max(abs(il + ir - 2.0 * ic), abs(iu + id - 2.0 * ic)) / ic;
            edge = max(smoothstep(0.05, 0.12, sil), smoothstep(0.01, 0.04, crease) * 0.8);
            edge *= 1.0 - smoothstep(uNearFar.y * 0.3, uNearFar.y * 0.6, d);
        }
        col = mix(col, uOutline.rgb, edge * uOutline.a);
    }
#endif
#if VIGNETTE
    {
        float r = length(vUv - 0.5) * 1.41421;
        col *= 1.0 - uVignetteParams.x * smoothstep(uVignetteParams.y, 1.05, r);
    }
#endif
    fragColor = vec4(col, 1.0);
}
)"};
}

// Maps target units to clip space: on a target 800 wide, x = 200 lands at -0.5. Position y = 0 is
// the bottom edge, as GL has it, and uFlipV reverses only the texture, not the geometry.
GlShaderSource GlShaders::Overlay() {
    return {R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTarget;
uniform int uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)",
            R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)"};
}

// Needs a current context. The caller owns the returned program and must delete it; 0 means there
// is nothing to delete.
unsigned GlShaders::Build(const GlShaderSource& source, const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, name);
    // Both stages are compiled before this test, so errors in each are logged in one run. The one
    // that did compile still has to be freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program, so no path below has to free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Stages that compile alone can still disagree, for example on the type of a shared in/out
    // variable, and that shows up only at link time.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogErrorf("Program {} failed to link: {}", name, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace isles::detail

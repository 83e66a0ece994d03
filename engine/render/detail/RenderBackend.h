#pragma once
/// What the RenderSystem hands a graphics backend each frame: views with their culled,
/// instanced batches and effect geometry, then overlay lists. The null backend draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/PostEffect.h"
#include "engine/render/QualitySettings.h"

namespace isles::detail {

/// Instances of one mesh with one material.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    std::vector<Matrix4x4> matrices;
    float sortDistance = 0;  // transparent batches draw far to near
};

/// A vertex of particles, trails and lines (camera-facing, built on the CPU).
struct EffectVertex {
    Vector3 position;
    Vector2 uv;  // (0.5, 0.5) for solid ribbons; particles fade out toward the quad's rim
    uint8_t r, g, b, a;
};

/// Quads of effect geometry, four vertices each.
struct EffectGeometry {
    std::vector<EffectVertex> blended, additive;
    void Clear() {
        blended.clear();
        additive.clear();
    }
};

/// Everything one camera draws.
struct DrawList {
    std::vector<DrawBatch> opaque, transparent, casters;
    EffectGeometry effects;
};

/// The sun and the sky, fog and ambient of the frame.
struct SceneLighting {
    Vector3 sunDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
    Color sunColor = Color::white();
    float sunIntensity = 1;
    bool sunShadows = true;
    float shadowStrength = 0.8f;
    Color ambientSky, ambientGround;
    Color skyTop, skyHorizon, skyGround;
    bool sunDisc = true;
    int fogMode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 1;
    float time = 0;  // seconds, for the sea swell
};

/// One camera's view of the frame, in target pixels.
struct ViewDesc {
    Matrix4x4 view, projection;
    Vector3 position, forward;
    float nearClip = 0.3f, farClip = 1000.f;
    bool orthographic = false;
    int x = 0, y = 0, width = 1, height = 1;  // viewport within the target
    RenderTexture* target = nullptr;          // null: the screen
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    bool shadows = false;
    QualityLevel quality;
    /// Sphere around the part of the view that receives shadows.
    Vector3 shadowCenter;
    float shadowRadius = 0;
};

/// The full-screen looks applied when the screen image is finished.
struct PostSettings {
    bool vignette = false, stylized = false;
    float vignetteIntensity = 0.55f, vignetteRadius = 0.55f;
    int posterizeLevels = 5;
    Color outlineColor;
    float outlineStrength = 0.85f;
    float nearClip = 0.3f, farClip = 1000.f;
    bool orthographic = false;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// False for the null backend (nothing is drawn, captures fail).
    virtual bool drawsPixels() const = 0;
    /// Graphics API version text ("OpenGL 4.5 (Core Profile) Mesa ..."; "Null").
    virtual std::string deviceVersion() const = 0;
    /// True when the device shades pixels on the CPU (a software rasteriser).
    virtual bool shadesOnCpu() const { return false; }
    /// Pixel size of the screen (window drawable or offscreen size).
    virtual void ScreenSize(int& width, int& height) const = 0;
    /// Starts a frame into a target of that pixel size (the screen, or a larger capture); the 3D
    /// image is drawn at `sceneWidth` x `sceneHeight` and scaled up to it in the composite.
    virtual void BeginFrame(int width, int height, int sceneWidth, int sceneHeight, bool capture) = 0;
    virtual void DrawView(const ViewDesc& view, const DrawList& list, const SceneLighting& lighting) = 0;
    /// Finishes the 3D image into the frame with the post effects.
    virtual void Composite(const PostSettings& post) = 0;
    virtual void DrawOverlay(const OverlayDrawList& list) = 0;
    /// RGBA pixels of the last screen frame (or of the last capture frame), first row at the top.
    virtual bool ReadFrame(bool capture, std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    /// RGBA pixels of a render texture as last drawn, first row at the top.
    virtual bool ReadRenderTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba) = 0;
    /// Shows the screen frame (windowed: swap buffers).
    virtual void Present() = 0;
};

}  // namespace isles::detail

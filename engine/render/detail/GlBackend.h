#pragma once
/// OpenGL 3.3 core backend (libepoxy) on a Window's context: forward lit, instanced,
/// sun shadow map with PCF, sky gradient, sea, effects, post composite, overlay.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/GlHiddenSurfaces.h"
#include "engine/render/detail/RenderBackend.h"
#include "engine/render/detail/ShadowMapCache.h"

namespace isles {
class Window;
}

namespace isles::detail {

class GlBackend final : public RenderBackend {
public:
    /// A backend on the window's current context; null (logged) below GL 3.3 or when a shader fails.
    static std::unique_ptr<GlBackend> Create(Window& window);
    ~GlBackend() override;

    bool drawsPixels() const override { return true; }
    std::string deviceVersion() const override { return version_; }
    bool shadesOnCpu() const override { return shadesOnCpu_; }
    void ScreenSize(int& width, int& height) const override;
    void BeginFrame(int width, int height, int sceneWidth, int sceneHeight, bool capture) override;
    void DrawView(const ViewDesc& view, const DrawList& list, const SceneLighting& lighting) override;
    void Composite(const PostSettings& post) override;
    void DrawOverlay(const OverlayDrawList& list) override;
    bool ReadFrame(bool capture, std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool ReadRenderTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba) override;
    void Present() override;

private:
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> locations;
        uint64_t viewStamp = 0;  // the view whose uniforms it holds
        int Loc(const char* name);
    };
    /// What every surface program of one view shares.
    struct SurfaceView {
        Matrix4x4 viewProj, shadowMatrix;
        Vector3 camPos, viewDir, sunDir;
        bool orthographic = false;
        int shadowKernel = -1;  // -1: no shadows
        float shadowBias = 0, shadowTexel = 0, shadowStrength = 0;
        Vector3 shadowCenter;
        float shadowDiameter = 0;
    };
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> mesh;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint64_t version = 0;
    };
    struct GpuRenderTexture {
        Target target;
        uint64_t version = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
    };
    struct GpuImage {
        std::weak_ptr<const OverlayTexture> image;
        unsigned id = 0;
        uint64_t version = 0;
    };
    struct GpuHeights {
        std::weak_ptr<const Heightfield> field;
        unsigned id = 0;
    };
    struct TargetSet {
        Target scene, frame;
    };

    explicit GlBackend(Window& window) : window_(window) {}
    bool Init();
    static void MakeTarget(Target& t, int width, int height);
    static void FreeTarget(Target& t);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    unsigned PatternTexture(const Material& m);
    unsigned HeightTexture(const std::shared_ptr<const Heightfield>& field);
    unsigned ImageTexture(const std::shared_ptr<const OverlayTexture>& image);
    Target* RenderTarget(RenderTexture& rt);
    /// The shadow map this view samples, redrawn when the cache says so.
    ShadowMapUse RenderShadows(const ViewDesc& view, const DrawList& list, const SceneLighting& lighting);
    /// The surface program for a material in the current view, built on first use; null if it fails.
    Program* UseSurface(const Material& m);
    Program* CompositeProgram(bool stylized, bool vignette);
    /// Draws in list order; given the view, nearest batch first and far meshes at their coarser levels.
    /// Given `hiddenFrom`, the eye of a software rasteriser's live frame, large meshes nothing
    /// showed last frame are left out (only their box is tested).
    void DrawBatches(const std::vector<DrawBatch>& batches, const std::vector<size_t>& offsets, const ViewDesc* nearFirst,
                     const ViewDesc* hiddenFrom = nullptr);
    /// Draws the box of a skipped batch into its occlusion query, colour and depth untouched.
    void TestHiddenBox(const DrawBatch& batch, size_t instanceOffset);
    void SetMaterial(Program& p, const Material& m);
    void DrawSky(const ViewDesc& view, const SceneLighting& lighting);
    void DrawEffects(const std::vector<EffectVertex>& quads);
    void UploadInstances(const std::vector<const std::vector<DrawBatch>*>& groups, std::vector<std::vector<size_t>>& offsets);
    void Sweep();

    Window& window_;
    std::string version_;
    Program shadow_, sky_, effects_, overlay_;
    std::unordered_map<int, Program> surfaces_, composites_;
    SurfaceView surfaceView_;
    SceneLighting lighting_;
    uint64_t viewStamp_ = 0;
    Program* boundSurface_ = nullptr;
    unsigned emptyVao_ = 0, instanceVbo_ = 0, effectVao_ = 0, effectVbo_ = 0, quadIbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0, white_ = 0;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    ShadowMapCache shadowCache_{ShadowMapSettings{}};
    GlHiddenSurfaces hidden_;
    int shadowSize_ = 0, quadCapacity_ = 0;
    TargetSet screen_, capture_;
    TargetSet* current_ = &screen_;
    bool capturing_ = false;
    bool shadesOnCpu_ = false;
    int frameWidth_ = 1, frameHeight_ = 1, sceneWidth_ = 1, sceneHeight_ = 1;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> patterns_;
    std::unordered_map<const Heightfield*, GpuHeights> heights_;
    std::unordered_map<const OverlayTexture*, GpuImage> images_;
    std::unordered_map<uint32_t, GpuRenderTexture> renderTextures_;
    std::unordered_map<uint32_t, GpuTexture> overlayTextures_;
    std::vector<float> staging_;
    std::vector<size_t> order_;
    std::vector<float> nearest_;
    std::vector<const Mesh*> drawn_;
    uint64_t frames_ = 0;
};

}  // namespace isles::detail

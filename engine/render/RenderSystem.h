#pragma once
/// The frame's drawing: every enabled camera in depth order (culled, instanced batches, sky,
/// sun shadows, fog, particles, trails, lines), post effects, the overlay sources, then the
/// screen captures. Runs the same scene walk on the null backend headless.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Overlay.h"
#include "engine/scene/EngineSystem.h"

namespace isles {

class Camera;
class RenderTexture;
class Window;
namespace detail {
class RenderBackend;
struct DrawBatch;
struct DrawList;
struct ViewDesc;
}  // namespace detail

/// Counts of the last screen frame.
struct RenderStats {
    int views = 0;
    int batches = 0;
    int instances = 0;
    int culled = 0;
    int effectQuads = 0;
    int overlayBatches = 0;
};

class RenderSystem : public EngineSystem {
public:
    /// A renderer on a backend; `ownedWindow` (if any) is kept alive with it.
    explicit RenderSystem(std::unique_ptr<detail::RenderBackend> backend, std::unique_ptr<Window> ownedWindow = nullptr);
    ~RenderSystem() override;

    /// Headless: the scene code runs, nothing is drawn, captures fail with a log line.
    static std::unique_ptr<RenderSystem> CreateNull(int width = 1280, int height = 720);
    /// OpenGL 3.3 on a window the caller keeps alive; null (logged) when GL is unusable.
    static std::unique_ptr<RenderSystem> CreateForWindow(Window& window);
    /// OpenGL through SDL's offscreen driver (EGL, no display needed), owning its hidden window;
    /// null (logged) when no context can be made.
    static std::unique_ptr<RenderSystem> CreateOffscreen(int width, int height);

    void Render() override;

    /// Draws only frames that a capture waits for (headless scripted runs): the scene still
    /// runs every frame, the costly drawing happens for screenshots alone.
    bool drawOnlyForCaptures = false;

    /// Fraction of the screen's size per side the 3D image of live frames is drawn at (0.25..1);
    /// 0 picks it: full size on a graphics card, kSoftwareRenderScale on a software rasteriser.
    /// Captures and the overlay are always drawn at full size.
    float renderScale = 0;
    static constexpr float kSoftwareRenderScale = 0.75f;

    /// Whether frames produce pixels (false for the null backend).
    bool drawsPixels() const;
    /// The window this renderer owns, if it owns one.
    Window* ownedWindow() const { return ownedWindow_.get(); }
    /// RGBA of the last screen frame (first row at the top); false headless.
    bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    /// RGBA of a render texture as last drawn (first row at the top); false headless.
    bool ReadRenderTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba);
    const RenderStats& stats() const { return stats_; }

    /// Builds one camera's draw list (culling, batching, effect geometry); exposed for tests.
    void CollectView(const Camera& camera, const detail::ViewDesc& view, detail::DrawList& out);
    /// Describes a camera's view for a target of the given pixel size.
    static detail::ViewDesc DescribeView(const Camera& camera, int targetWidth, int targetHeight);

private:
    void DrawFrame(int width, int height, bool capture);
    /// Empties a batch list, keeping its matrix lists' storage for the next view.
    void RecycleBatches(std::vector<detail::DrawBatch>& batches);
    void TakeCaptures(int width, int height);
    /// Whether a live frame leaves this camera's render texture with its last picture.
    bool KeepsLastPicture(const Camera& camera, bool capture);

    std::unique_ptr<Window> ownedWindow_;
    std::unique_ptr<detail::RenderBackend> backend_;
    std::unique_ptr<detail::DrawList> list_;
    OverlayDrawList overlay_;
    std::unordered_map<uint64_t, size_t> batchIndex_;
    std::vector<std::vector<Matrix4x4>> spareMatrices_;
    RenderStats stats_;
    uint64_t liveFrames_ = 0;
    /// Render textures drawn so far, by overlay id, with the size version they were drawn at.
    std::unordered_map<uint32_t, uint64_t> drawnTargets_;
};

}  // namespace isles

/*
 * Stands in for a graphics device without touching one: the frame, view, composite, overlay and
 * present calls return at once and keep no state. The only data held is the size given at
 * construction, which ScreenSize hands back.
 */
#pragma once
/// Headless backend: the scene code runs, nothing is drawn, reads fail.
#include "engine/render/detail/RenderBackend.h"

namespace isles::detail {

class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : width_(width), height_(height) {}
    bool drawsPixels() const override { return false; }
    std::string deviceVersion() const override { return "Null"; }
    void ScreenSize(int& w, int& h) const override {
        w = width_;
        h = height_;
    }
    void BeginFrame(int, int, int, int, bool) override {}
    void DrawView(const ViewDesc&, const DrawList&, const SceneLighting&) override {}
    void Composite(const PostSettings&) override {}
    void DrawOverlay(const OverlayDrawList&) override {}
    // Returns false with the pixel buffer and both sizes left as the caller passed them.
    bool ReadFrame(bool, std::vector<uint8_t>&, int&, int&) override { return false; }
    bool ReadRenderTexture(const RenderTexture&, std::vector<uint8_t>&) override { return false; }
    void Present() override {}

private:
    int width_, height_;
};

}  // namespace isles::detail

#pragma once
/// A GPU colour target a camera renders into (map and minimap views). UI images show it
/// through its overlay texture id; tests read it back through the RenderSystem.
#include <cstdint>
#include <memory>

namespace isles {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Resizes the target (the renderer re-creates it before the next draw).
    void SetSize(int width, int height);
    /// The id an OverlayBatch uses to draw this texture (in the reserved render-texture range).
    uint32_t overlayTextureId() const { return overlayId_; }
    /// The live render texture with an overlay id, or null.
    static RenderTexture* FindByOverlayId(uint32_t id);
    /// Bumped on every resize.
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    uint32_t overlayId_;
    uint64_t version_ = 1;
};

}  // namespace isles

#pragma once
/// Screen-space 2D drawing handed to the renderer after the 3D frame: the UI builds one of
/// these each frame. Pixels, origin bottom-left, y up; the renderer blends in order.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace isles {

/// One overlay vertex: screen position, texture coordinate, colour (RGBA 0..255).
struct OverlayVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

/// Texture ids from this value up name GPU render textures (map and minimap views): a batch may
/// use `RenderTexture::overlayTextureId()` without listing any OverlayTexture for it; the renderer
/// samples the camera's target with v = 0 at the top, like every other overlay texture.
inline constexpr uint32_t kRenderTextureIdBase = 0x80000000u;

/// True for an id in the render-texture range.
inline constexpr bool IsRenderTextureId(uint32_t id) { return id >= kRenderTextureIdBase; }

/// A CPU image the overlay samples (a glyph atlas, a sprite). The renderer re-uploads it when
/// `version` changes. Texture id 0 is reserved for plain white; ids at or above
/// kRenderTextureIdBase are reserved for render textures.
struct OverlayTexture {
    uint32_t id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, first row at the top (v = 0)
    uint64_t version = 0;
    bool linearFilter = true;
};

/// A run of indices drawn with one texture and one clip rectangle.
struct OverlayBatch {
    uint32_t textureId = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    bool clip = false;
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // pixels, origin bottom-left
};

/// Everything one overlay source draws this frame.
struct OverlayDrawList {
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayBatch> batches;
    std::vector<const OverlayTexture*> textures;  // the textures the batches name
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        textures.clear();
    }
};

/// Something that draws over the 3D frame (the UI). The renderer calls it while drawing.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    /// Fills the list for a target of the given pixel size; sources draw in registration order.
    virtual void BuildOverlay(OverlayDrawList& list, int targetWidth, int targetHeight) = 0;
    /// Sources with a higher order draw later (on top).
    virtual int overlayOrder() const { return 0; }
};

/// Process-wide list of overlay sources, so the UI and the renderer need not know each other.
class OverlayRegistry {
public:
    static void Add(OverlaySource* source) {
        Remove(source);
        sources_.push_back(source);
    }
    static void Remove(OverlaySource* source) { std::erase(sources_, source); }
    /// Sources in drawing order.
    static std::vector<OverlaySource*> Sources() {
        std::vector<OverlaySource*> sorted = sources_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](OverlaySource* a, OverlaySource* b) { return a->overlayOrder() < b->overlayOrder(); });
        return sorted;
    }

private:
    static inline std::vector<OverlaySource*> sources_;
};

}  // namespace isles

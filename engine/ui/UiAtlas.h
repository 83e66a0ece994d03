#pragma once
/// Pages of alpha-coverage images (glyphs, icons, a white block) packed in shelves, shared by
/// every canvas so text and shapes mostly draw from one texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Overlay.h"

namespace isles {

/// Where an image landed: its page and texture coordinates (v = 0 at the top row).
struct AtlasRegion {
    const OverlayTexture* page = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
};

class UiAtlas {
public:
    /// Side of a page in pixels.
    static constexpr int kPageSize = 1024;

    UiAtlas();
    /// The atlas the UI draws from.
    static UiAtlas& Shared();
    /// A texture id for an overlay texture the UI owns (below the render-texture range).
    static uint32_t AllocateTextureId();

    /// Copies an alpha bitmap (rows top first) into a page, adding a page when all are full.
    AtlasRegion Add(const uint8_t* alpha, int width, int height, int stride);
    /// A block of white pixels: plain shapes sample its centre.
    const AtlasRegion& white() const { return white_; }
    const std::vector<std::unique_ptr<OverlayTexture>>& pages() const { return pages_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(Page& page, int w, int h, int& outX, int& outY);
    void AddPage();

    std::vector<std::unique_ptr<OverlayTexture>> pages_;
    std::vector<Page> layout_;
    AtlasRegion white_;
};

}  // namespace isles

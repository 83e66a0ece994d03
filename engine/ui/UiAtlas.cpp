/*
 * Packs alpha bitmaps into square pages, left to right along horizontal shelves. Add asks Place
 * for a spot on the newest page, opens another page if there is none, then writes the bitmap into
 * the alpha channel. pages_ and layout_ grow together in AddPage, so one index serves both.
 * Regions hold raw page pointers, which survive the growth of pages_ because each page is
 * allocated on its own.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"

namespace isles {
namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in
constexpr int kWhiteSize = 4;
}  // namespace

UiAtlas::UiAtlas() {
    // Add works on the last page, so one must exist before the white block goes in.
    AddPage();
    uint8_t white[kWhiteSize * kWhiteSize];
    std::memset(white, 255, sizeof white);
    white_ = Add(white, kWhiteSize, kWhiteSize, kWhiteSize);
    // Sample the middle of the block so filtering never reaches its edge.
    float du = (white_.u1 - white_.u0) * 0.5f, dv = (white_.v1 - white_.v0) * 0.5f;
    // Both corners collapse to one point: a block spanning pixels 0 to 4 is sampled at 2.
    white_.u0 = white_.u1 = white_.u0 + du;
    white_.v0 = white_.v1 = white_.v0 + dv;
}

UiAtlas& UiAtlas::Shared() {
    static UiAtlas atlas;
    return atlas;
}

uint32_t UiAtlas::AllocateTextureId() {
    static uint32_t next = 0x1000;
    return next < kRenderTextureIdBase - 1 ? next++ : next;
}

void UiAtlas::AddPage() {
    auto page = std::make_unique<OverlayTexture>();
    page->id = AllocateTextureId();
    page->width = page->height = kPageSize;
    page->rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    // Colour is white even where alpha is 0, so filtering at a glyph's edge fades it without
    // darkening it.
    for (size_t i = 0; i < page->rgba.size(); i += 4) page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
    page->version = 1;
    pages_.push_back(std::move(page));
    layout_.emplace_back();
}

bool UiAtlas::Place(Page& page, int w, int h, int& outX, int& outY) {
    // The first suitable shelf wins: an image 10 high, padding included, takes shelves 10 to 20
    // high.
    for (Shelf& s : page.shelves) {
        // A shelf much taller than the image would waste its height; start a fitting one.
        if (h <= s.height && h * 2 >= s.height && s.x + w <= kPageSize) {
            outX = s.x;
            outY = s.y;
            s.x += w;
            return true;
        }
    }
    if (page.nextY + h > kPageSize || w > kPageSize) return false;
    page.shelves.push_back({page.nextY, h, w});
    outX = 0;
    outY = page.nextY;
    page.nextY += h;
    return true;
}

AtlasRegion UiAtlas::Add(const uint8_t* alpha, int width, int height, int stride) {
    if (width <= 0 || height <= 0) return {pages_.front().get(), 0, 0, 0, 0, 0, 0};
    // Larger images are cropped to 1023 pixels a side, which with padding fills a page exactly, so
    // the second Place, on an empty page, cannot fail.
    int w = std::min(width, kPageSize - kPadding) + kPadding, h = std::min(height, kPageSize - kPadding) + kPadding;
    width = w - kPadding;
    height = h - kPadding;
    int x = 0, y = 0;
    size_t index = layout_.size() - 1;
    if (!Place(layout_[index], w, h, x, y)) {
        AddPage();
        index = layout_.size() - 1;
        Place(layout_[index], w, h, x, y);
        Debug::Logf("UI atlas: page {} added", index + 1);
    }
    OverlayTexture& page = *pages_[index];
    for (int row = 0; row < height; ++row) {
        uint8_t* dst = &page.rgba[(static_cast<size_t>(y + row) * kPageSize + x) * 4];
        const uint8_t* src = alpha + static_cast<size_t>(row) * stride;
        for (int col = 0; col < width; ++col) dst[col * 4 + 3] = src[col];
    }
    ++page.version;
    float inv = 1.f / kPageSize;
    return {&page, x * inv, y * inv, (x + width) * inv, (y + height) * inv, width, height};
}

}  // namespace isles

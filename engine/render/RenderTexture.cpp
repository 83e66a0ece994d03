/*
 * Gives every render texture its own overlay id and lists the live ones, so code that holds only
 * an id can find the object.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/render/Overlay.h"

namespace isles {
namespace {
std::atomic<uint32_t> nextId{0};
std::vector<RenderTexture*>& Live() {
    static std::vector<RenderTexture*> live;
    return live;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), overlayId_(kRenderTextureIdBase + nextId.fetch_add(1)) {
    Live().push_back(this);
}

RenderTexture::~RenderTexture() { std::erase(Live(), this); }

void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // Moves even when the size stays the same, so a changed version means SetSize ran, not that
    // the size differs.
    ++version_;
}

RenderTexture* RenderTexture::FindByOverlayId(uint32_t id) {
    for (auto* rt : Live())
        if (rt->overlayId_ == id) return rt;
    return nullptr;
}

}  // namespace isles

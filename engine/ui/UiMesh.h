#pragma once
/// Appends coloured triangles to an overlay draw list, starting a new batch only when the
/// texture or the clip rectangle changes.
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/ui/ShapeGeometry.h"
#include "engine/ui/UiRect.h"

namespace isles {

/// What one graphic appended (its texture changes, triangles and indices from its first
/// vertex), kept to be appended again while the graphic stays as it was.
struct UiGeometry {
    enum class Setter : uint8_t { None, Texture, TextureId };
    struct Step {
        Setter setter = Setter::None;
        const OverlayTexture* texture = nullptr;
        uint32_t textureId = 0;
        uint32_t indexCount = 0;
    };
    std::vector<Step> steps;
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
};

class UiMesh {
public:
    explicit UiMesh(OverlayDrawList& list) : list_(list) {}

    /// Draws the next triangles from a CPU texture (listed for upload) or, with null, plain white.
    void SetTexture(const OverlayTexture* texture);
    /// Draws the next triangles from a texture the renderer owns (a camera's render texture).
    void SetTextureId(uint32_t id);
    /// Clips the next triangles to a rectangle, or not at all with null.
    void SetClip(const UiRect* clip);

    /// Appends triangles tinted by a colour (its alpha times each vertex's coverage).
    void Add(const ShapeTriangles& shape, Color color);
    /// Appends one textured rectangle; (u0, v0) sits at its bottom-left corner.
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color);
    /// Rotates the vertices added since `firstVertex` about a point.
    void Rotate(size_t firstVertex, Vector2 pivot, float degrees);

    /// Copies everything appended from now until `EndRecording` into `into`.
    void BeginRecording(UiGeometry& into);
    void EndRecording();
    /// Appends recorded geometry exactly as its recording appended it.
    void Replay(const UiGeometry& geometry);

    size_t vertexCount() const { return list_.vertices.size(); }
    OverlayDrawList& list() { return list_; }

private:
    void Reserve(uint32_t indexCount);
    void Record(const UiGeometry::Step& setter);

    OverlayDrawList& list_;
    UiGeometry* recording_ = nullptr;
    size_t recordFirstVertex_ = 0, recordFirstIndex_ = 0;
    uint32_t texture_ = 0;
    bool clip_ = false;
    UiRect clipRect_;
    bool stateChanged_ = true;
};

}  // namespace isles

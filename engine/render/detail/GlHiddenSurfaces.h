#pragma once
/// Large see-through surfaces (the sea) that nothing of last frame showed: a software rasteriser
/// skips them and draws only their box into an occlusion query, so they return one frame after
/// they come into sight. Needs a current GL 3.3 context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace isles::detail {

class GlHiddenSurfaces {
public:
    /// Meshes with fewer triangles are always drawn: their box would cost about as much.
    static constexpr int kMinTriangles = 1024;
    /// Metres the box grows on every side, for vertices the vertex stage moves (the sea swell).
    static constexpr float kBoxMargin = 1.f;

    /// True when the last answered query for `mesh` saw no pixel of it.
    bool Hidden(const std::shared_ptr<const Mesh>& mesh);
    /// The mesh's box, grown by kBoxMargin, to draw in its place while hidden.
    const std::shared_ptr<const Mesh>& Box(const std::shared_ptr<const Mesh>& mesh);
    /// Starts counting the pixels of `mesh` (or of its box) that pass; false while an earlier
    /// count is still unanswered (nothing to end then).
    bool Begin(const std::shared_ptr<const Mesh>& mesh);
    void End();
    /// Deletes the queries and boxes of meshes that are gone.
    void Sweep();
    /// Deletes every query (the owner's context is current).
    void Clear();

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::shared_ptr<const Mesh> box;
        uint64_t boxVersion = 0;
        unsigned query = 0;
        bool pending = false, hidden = false;
    };
    Entry& EntryFor(const std::shared_ptr<const Mesh>& mesh);
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace isles::detail

#pragma once
/// Renderers of things that never move drawn as one mesh per look: at build time each
/// renderer's mesh is baked, placed as its object stands, into the merged mesh of the renderers
/// that look alike, which a new renderer draws; the originals stop drawing. Their objects,
/// colliders and behaviours stay as they are, so only drawing changes.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace isles {

class StaticMeshMerge {
public:
    /// Whether two materials draw alike once each one's texture tiling and offset are baked
    /// into its mesh's texture coordinates. Only lit and unlit opaque materials without a
    /// picture qualify: the other shading models read named properties per material.
    static bool SameLook(const Material& a, const Material& b);

    /// Merges the enabled `renderers` with a mesh and a qualifying material by look, layer and
    /// shadow flags into new children of `parent` named `name`, and switches the merged ones
    /// off. A look that only one renderer has is left as it is. Returns the new renderers.
    /// The renderers' objects must not move afterwards: their merged copies would not follow.
    static std::vector<MeshRenderer*> Merge(const std::vector<MeshRenderer*>& renderers, Transform& parent, const std::string& name);
};

}  // namespace isles

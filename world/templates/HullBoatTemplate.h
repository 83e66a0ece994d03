#pragma once
/// The demo scene's hull-simulated boat: a low-poly hull mesh that both draws the boat and is
/// cut against the water, the body it pushes, the mesh that shows its submerged part, and the
/// keyboard test drive. Its bow is its right (+x) axis.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"

namespace isles {

/// Main dimensions of a lofted hull (m); local y 0 is the design waterline.
struct HullShape {
    float length = 3.6f;
    float beam = 1.5f;
    /// Depth of the keel amidships below the waterline.
    float draft = 0.35f;
    /// Height of the deck edge above the waterline at the stern; the bow rises above it.
    float freeboard = 0.35f;
    /// Cross sections along the length, and points across each section's bottom.
    int stations = 17;
    int sectionPoints = 13;
};

class HullBoatTemplate {
public:
    /// A closed hull with outward faces: about 500 triangles with the default shape.
    static std::shared_ptr<Mesh> HullMesh(const HullShape& shape = {});
    /// Builds the boat at the origin.
    static GameObject* Build(Scene& scene);
};

}  // namespace isles

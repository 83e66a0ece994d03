#pragma once
/// The low-poly look shared by every template: cached unit meshes and flat-colour materials,
/// so renderers with the same part and colour batch into one instanced draw.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace isles {

/// Primitive shapes of the parts.
enum class Shape { Box, Cylinder, Sphere, Cone, Capsule, Wedge };

class LowPoly {
public:
    /// Unit-sized mesh of a shape (a 1 m box, cylinder of diameter 1 and height 1, ...).
    static std::shared_ptr<Mesh> MeshOf(Shape shape);
    /// A lit flat-colour material, one per colour.
    static std::shared_ptr<Material> Paint(Color color);
    /// A material with a texture pattern (windows, bricks, planks), one per combination.
    static std::shared_ptr<Material> Patterned(Color base, Color accent, TexturePattern pattern, Vector2 tiling);
    /// A glowing material (lamps, markers).
    static std::shared_ptr<Material> Glow(Color color);
    /// A see-through material (creative previews, trigger markers).
    static std::shared_ptr<Material> Ghost(Color color);

    /// A child object drawing a scaled shape at a local pose.
    static GameObject* Part(GameObject& parent, const std::string& name, Shape shape, Vector3 position, Vector3 size,
                            std::shared_ptr<Material> material, Vector3 euler = {});
    static GameObject* Part(GameObject& parent, const std::string& name, Shape shape, Vector3 position, Vector3 size,
                            Color color, Vector3 euler = {}) {
        return Part(parent, name, shape, position, size, Paint(color), euler);
    }
    /// An empty named child at a local pose (seats, targets, spots, anchors).
    static GameObject* Marker(GameObject& parent, const std::string& name, Vector3 position, Vector3 euler = {});
};

}  // namespace isles

/*
 * Supplies the meshes and materials templates draw with, and the helpers that attach them as child
 * objects. Meshes and materials are made on first request and then handed out as shared pointers
 * from static caches that are never emptied, so changing a returned material changes every object
 * using it. A part is a marker with a scale and a renderer added.
 */
#include "world/templates/LowPoly.h"

#include <map>
#include <tuple>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {

// A ramp shape: a unit box whose top slopes from the front (z = -0.5, height 0) to the back.
std::shared_ptr<Mesh> WedgeMesh() {
    auto m = std::make_shared<Mesh>();
    const Vector3 v[] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}};
    // Faces as separate vertices for flat shading (outward winding per Mesh's convention).
    const int faces[][3] = {{0, 4, 5}, {0, 5, 1}, {3, 2, 5}, {3, 5, 4}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {1, 5, 2}};
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k) {
            // The index is taken before the vertex is added, so size() is the new vertex's own
            // position; swapping the two lines would shift every index by one.
            m->triangles.push_back(static_cast<uint32_t>(m->vertices.size()));
            m->vertices.push_back(v[f[k]]);
        }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Packs the clamped, rounded channels as RGBA bytes: {1, 0.5, 0, 1} becomes 0xFF8000FF. Colours
// that round to the same bytes share one material, the first one made.
uint32_t Key(Color c) {
    auto b = [](float f) { return static_cast<uint32_t>(Mathf::Clamp01(f) * 255.f + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

}  // namespace

std::shared_ptr<Mesh> LowPoly::MeshOf(Shape shape) {
    static const std::map<Shape, std::shared_ptr<Mesh>> meshes = {
        {Shape::Box, MeshFactory::Box()},
        {Shape::Cylinder, MeshFactory::Cylinder(0.5f, 1.f, 10)},
        {Shape::Sphere, MeshFactory::Sphere(0.5f, 10, 6)},
        {Shape::Cone, MeshFactory::Cone(0.5f, 1.f, 8)},
        {Shape::Capsule, MeshFactory::Capsule(0.5f, 2.f, 8)},
        {Shape::Wedge, WedgeMesh()},
    };
    // at() throws for a shape without an entry, so a new Shape needs a mesh in this map.
    return meshes.at(shape);
}

std::shared_ptr<Material> LowPoly::Paint(Color color) {
    static std::map<uint32_t, std::shared_ptr<Material>> cache;
    // A miss inserts a null pointer, and the reference lets the next line fill that same slot.
    auto& m = cache[Key(color)];
    if (!m) m = std::make_shared<Material>(color);
    return m;
}

std::shared_ptr<Material> LowPoly::Patterned(Color base, Color accent, TexturePattern pattern, Vector2 tiling) {
    static std::map<std::tuple<uint32_t, uint32_t, int, int, int>, std::shared_ptr<Material>> cache;
    // Tiling is compared in whole tenths, cut off: 2.5 and 2.55 both give 25 and share the first
    // one's scale.
    auto& m = cache[{Key(base), Key(accent), static_cast<int>(pattern), static_cast<int>(tiling.x * 10), static_cast<int>(tiling.y * 10)}];
    if (!m) {
        m = std::make_shared<Material>(base);
        m->pattern = pattern;
        m->patternColor = accent;
        m->mainTextureScale = tiling;
    }
    return m;
}

std::shared_ptr<Material> LowPoly::Glow(Color color) {
    static std::map<uint32_t, std::shared_ptr<Material>> cache;
    auto& m = cache[Key(color)];
    if (!m) {
        m = std::make_shared<Material>(color);
        m->emission = color * 0.8f;
    }
    return m;
}

std::shared_ptr<Material> LowPoly::Ghost(Color color) {
    static std::map<uint32_t, std::shared_ptr<Material>> cache;
    auto& m = cache[Key(color)];
    if (!m) {
        m = std::make_shared<Material>(Color{color.r, color.g, color.b, 0.45f});
        m->transparent = true;
    }
    return m;
}

GameObject* LowPoly::Part(GameObject& parent, const std::string& name, Shape shape, Vector3 position, Vector3 size,
                       std::shared_ptr<Material> material, Vector3 euler) {
    GameObject* go = Marker(parent, name, position, euler);
    // The capsule mesh is 2 high, not 1, so y is halved: a size of 1.8 gives scale 0.9.
    go->transform().SetLocalScale(shape == Shape::Capsule ? Vector3{size.x, size.y * 0.5f, size.z} : size);
    go->AddComponent<MeshRenderer>(MeshOf(shape), std::move(material));
    return go;
}

GameObject* LowPoly::Marker(GameObject& parent, const std::string& name, Vector3 position, Vector3 euler) {
    GameObject* go = parent.scene().Create(name, &parent.transform());
    // The layer is copied once, here, so set the parent's layer before adding children.
    go->layer = parent.layer;
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

}  // namespace isles

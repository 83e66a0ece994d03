/*
 * Makes the map's flat icons as small meshes coloured by vertex. Outline helpers give x-z
 * polygons, Flat triangulates each into a mesh, and Badge stacks rim, body and emblem into one
 * icon. Build picks the outlines for a kind and takes the body colour from ColorOf. The public
 * getters build each mesh on first request and then return the same shared one, so changing a
 * returned mesh changes it for every holder.
 */
#include "world/scenes/MapIconShapes.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace isles {
namespace {

const Color kOutline = Color::FromBytes(250, 250, 250);

// A polygon (x-z outline) at height y, triangulated and wound to face up.
void Flat(Mesh& m, const std::vector<Vector2>& outline, float y, Color colour) {
    // Indices from the triangulation start at 0, so this offset lets several polygons share one
    // mesh. Each polygon keeps its own vertices, which gives sharp colour edges.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector2 p : outline) {
        m.vertices.push_back({p.x, y, p.y});
        m.colors.push_back(colour);
    }
    const std::vector<uint32_t> tris = MeshFactory::Triangulate(outline);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        uint32_t a = base + tris[i], b = base + tris[i + 1], c = base + tris[i + 2];
        // A negative y means the triangle faces down, and swapping two corners turns it over.
        // Corners (0, 0), (0, 1), (1, 0) in x-z give +1 and stay as they are.
        if (Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]).y < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
}

// Starts at +z and turns toward +x; 20 sides make steps of 18 degrees.
std::vector<Vector2> Circle(float r, int sides = 20) {
    std::vector<Vector2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back({std::sin(a) * r, std::cos(a) * r});
    }
    return out;
}

// h is half the side: Square(0.12f) is 0.24 wide.
std::vector<Vector2> Square(float h) { return {{-h, -h}, {-h, h}, {h, h}, {h, -h}}; }

// Ten points 36 degrees apart, even ones on the outer radius and odd ones on the inner, make five
// tips with the first at +z.
std::vector<Vector2> Star(float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < 10; ++i) {
        const float a = Mathf::PI * static_cast<float>(i) / 5, r = i % 2 ? inner : outer;
        out.push_back({std::sin(a) * r, std::cos(a) * r});
    }
    return out;
}

// h runs from the centre to a corner.
std::vector<Vector2> Diamond(float h) { return {{0, h}, {h, 0}, {0, -h}, {-h, 0}}; }

// A white rim, the coloured body and a white emblem, each a little higher than the last.
std::shared_ptr<Mesh> Badge(const std::vector<Vector2>& rim, const std::vector<Vector2>& body, Color colour,
                            const std::vector<std::vector<Vector2>>& emblem) {
    auto m = std::make_shared<Mesh>();
    // The small height steps keep the layers from competing for the same depth. The rim shows only
    // where the body is smaller: radius 0.5 against 0.4 leaves a white ring 0.1 wide.
    Flat(*m, rim, 0, kOutline);
    Flat(*m, body, 0.02f, colour);
    for (const auto& part : emblem) Flat(*m, part, 0.04f, kOutline);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Build(MapIconKind kind) {
    const Color c = MapIconShapes::ColorOf(kind);
    switch (kind) {
        case MapIconKind::Car: return Badge(Circle(0.5f), Circle(0.4f), c, {Square(0.12f)});
        case MapIconKind::Boat: return Badge(Circle(0.5f), Circle(0.4f), c, {{{-0.22f, 0.02f}, {0.22f, 0.02f}, {0.12f, -0.16f}, {-0.12f, -0.16f}}});
        case MapIconKind::Aircraft:
            return Badge(Circle(0.5f), Circle(0.4f), c, {{{0, 0.28f}, {0.06f, 0.05f}, {0.28f, -0.05f}, {0.06f, -0.02f}, {0.05f, -0.2f}, {-0.05f, -0.2f}, {-0.06f, -0.02f}, {-0.28f, -0.05f}, {-0.06f, 0.05f}}});
        case MapIconKind::Trailer: return Badge(Square(0.45f), Square(0.36f), c, {{{-0.2f, -0.08f}, {-0.2f, 0.08f}, {0.2f, 0.08f}, {0.2f, -0.08f}}});
        case MapIconKind::RepairShop:
            // The two bars of the cross overlap in the middle at one height, which does not show
            // because they have the same colour.
            return Badge(Square(0.48f), Square(0.39f), c, {{{-0.07f, -0.25f}, {-0.07f, 0.25f}, {0.07f, 0.25f}, {0.07f, -0.25f}}, {{-0.25f, -0.07f}, {-0.25f, 0.07f}, {0.25f, 0.07f}, {0.25f, -0.07f}}});
        case MapIconKind::Challenge: return Badge(Star(0.6f, 0.3f), Star(0.48f, 0.22f), c, {});
        case MapIconKind::Showroom: return Badge(Diamond(0.55f), Diamond(0.44f), c, {Diamond(0.14f)});
        case MapIconKind::Helipad:
            // Three bars form an H; the crossbar ends at x = -0.1 and 0.1, where the uprights
            // begin.
            return Badge(Circle(0.5f), Circle(0.4f), c, {{{-0.18f, -0.22f}, {-0.18f, 0.22f}, {-0.1f, 0.22f}, {-0.1f, -0.22f}}, {{0.1f, -0.22f}, {0.1f, 0.22f}, {0.18f, 0.22f}, {0.18f, -0.22f}}, {{-0.1f, -0.04f}, {-0.1f, 0.04f}, {0.1f, 0.04f}, {0.1f, -0.04f}}});
        case MapIconKind::Runway:
            return Badge(Square(0.48f), Square(0.39f), c, {{{-0.06f, -0.3f}, {-0.06f, 0.3f}, {0.06f, 0.3f}, {0.06f, -0.3f}}});
        case MapIconKind::LumberYard:
        case MapIconKind::Factory:
        // These three kinds share one shape and differ only in colour.
        case MapIconKind::CoffeeFactory: return Badge(Square(0.48f), Square(0.39f), c, {Square(0.12f)});
        case MapIconKind::CoffeeShop: return Badge(Circle(0.5f), Circle(0.4f), c, {Circle(0.15f)});
    }
    // A value outside the listed kinds gets a badge without an emblem, in the white that ColorOf
    // falls back to.
    return Badge(Circle(0.5f), Circle(0.4f), c, {});
}

}  // namespace

Color MapIconShapes::ColorOf(MapIconKind kind) {
    switch (kind) {
        case MapIconKind::Car: return Color::FromBytes(40, 110, 235);
        case MapIconKind::Boat: return Color::FromBytes(0, 170, 190);
        case MapIconKind::Aircraft: return Color::FromBytes(140, 70, 220);
        case MapIconKind::Trailer: return Color::FromBytes(245, 140, 30);
        case MapIconKind::RepairShop: return Color::FromBytes(40, 170, 70);
        case MapIconKind::Challenge: return Color::FromBytes(255, 196, 20);
        case MapIconKind::Showroom: return Color::FromBytes(225, 60, 160);
        case MapIconKind::Helipad: return Color::FromBytes(60, 64, 72);
        // Same colour as the helipad; the round or square badge and the emblem tell them apart.
        case MapIconKind::Runway: return Color::FromBytes(60, 64, 72);
        case MapIconKind::LumberYard: return Color::FromBytes(150, 100, 50);
        case MapIconKind::Factory: return Color::FromBytes(200, 50, 40);
        case MapIconKind::CoffeeFactory: return Color::FromBytes(110, 70, 40);
        case MapIconKind::CoffeeShop: return Color::FromBytes(190, 140, 90);
    }
    return Color::white();
}

std::shared_ptr<Mesh> MapIconShapes::Icon(MapIconKind kind) {
    static std::map<MapIconKind, std::shared_ptr<Mesh>> cache;
    // The lookup inserts a null pointer for a new kind, and the reference lets the next line fill
    // that same entry.
    auto& mesh = cache[kind];
    if (!mesh) mesh = Build(kind);
    return mesh;
}

std::shared_ptr<Mesh> MapIconShapes::PlayerArrow() {
    static std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>();
        // Built flat in x-z with the tip toward +z, then stood up: +z turns to -y, up to +z.
        Mesh flat;
        // The third kind of point, at z = -0.22, is a notch between the tails at -0.45, so the
        // outline is concave.
        Flat(flat, {{0, 0.6f}, {0.45f, -0.45f}, {0, -0.22f}, {-0.45f, -0.45f}}, 0, kOutline);
        Flat(flat, {{0, 0.44f}, {0.32f, -0.32f}, {0, -0.12f}, {-0.32f, -0.32f}}, 0.02f, Color::FromBytes(230, 40, 40));
        // The tip at z = 0.6 ends at y = -0.6, and the red layer's height of 0.02 becomes z =
        // 0.02. Normals are computed afterwards, so they fit the turned mesh.
        m->Append(flat, Matrix4x4::TRS({}, Quaternion::Euler(90, 0, 0), Vector3::one()));
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// Three concentric discs, white, red and white. Unlike the arrow, the pin stays flat in x-z,
// facing up.
std::shared_ptr<Mesh> MapIconShapes::MarkerPin() {
    static std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>();
        Flat(*m, Circle(0.5f), 0, kOutline);
        Flat(*m, Circle(0.38f), 0.02f, Color::FromBytes(235, 30, 70));
        Flat(*m, Circle(0.14f), 0.04f, kOutline);
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// One material serves all these shapes because their colours are in the vertices. It is white so
// as not to tint them, and unlit so that the scene's light does not shade them.
std::shared_ptr<Material> MapIconShapes::Paint() {
    static std::shared_ptr<Material> material = [] {
        auto mat = std::make_shared<Material>(Color::white(), ShadingModel::Unlit);
        mat->name = "MapShapes";
        return mat;
    }();
    return material;
}

}  // namespace isles

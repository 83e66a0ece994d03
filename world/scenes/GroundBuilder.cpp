/*
 * Turns the layout's height grid, lava, roads, town and runway into drawn meshes and colliders
 * under one Ground object. What is drawn and what is solid are built separately: terrain tiles are
 * only for show, while a single height collider carries the whole grid, with sand and lava laid
 * over it as thin mesh colliders that have their own material. The sea and the lava come in two
 * variants, of which the High one starts active. NavGeometry stands apart from the scene objects
 * and reads only the layout.
 */
#include "world/scenes/GroundBuilder.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Heightfield.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"

namespace isles {
namespace {

// A tile of 128 cells needs 129 samples a side, so neighbouring tiles share their border samples
// and meet without a gap.
constexpr int kTileSamples = 128;  // grid cells per drawn terrain tile
constexpr int kDrawStep = 2;       // every second sample is drawn
constexpr float kSurfaceLift = 0.03f;

std::shared_ptr<PhysicMaterial> Named(const char* name, float friction) {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = name;
    m->dynamicFriction = m->staticFriction = friction;
    return m;
}

// Triangles of every grid cell whose corners all have the surface, lifted a little so probes
// meet them before the terrain beneath.
std::shared_ptr<TriangleMesh> SurfaceMesh(const HeightGrid& g, Surface surface) {
    auto mesh = std::make_shared<TriangleMesh>();
    for (int r = 0; r + 1 < g.samples(); ++r)
        for (int c = 0; c + 1 < g.samples(); ++c) {
            // One corner of another surface drops the cell, so the patch stays inside its border
            // and never spills onto the neighbouring ground.
            if (g.SurfaceOf(c, r) != surface || g.SurfaceOf(c + 1, r) != surface || g.SurfaceOf(c, r + 1) != surface ||
                g.SurfaceOf(c + 1, r + 1) != surface)
                continue;
            // Taken before the four corners are added, so the indices point at this cell's own
            // vertices; cells share none.
            int base = static_cast<int>(mesh->vertices.size());
            for (auto [dc, dr] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                Vector2 p = g.PositionOf(c + dc, r + dr);
                mesh->vertices.push_back({p.x, g.At(c + dc, r + dr) + kSurfaceLift, p.y});
            }
            // Upward faces: (0, 3, 2) and (0, 2, 1) wind with their normal up in x-z order.
            for (int i : {0, 3, 2, 0, 2, 1}) mesh->triangles.push_back(base + i);
        }
    return mesh;
}

// The corners must run anticlockwise as seen from above for the quad to face up, as the callers in
// Roads pass them. Each quad has its own four vertices, so asphalt and line paint do not blend
// into each other.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colour) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.colors.push_back(colour);
    }
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.triangles.push_back(base + i);
}

}  // namespace

GameObject* GroundBuilder::Build(Scene& scene, const WorldLayout& layout) {
    GameObject* ground = scene.Create("Ground");
    ground->layer = layers::kGround;
    Terrain(scene, layout, &ground->transform());
    Water(scene, layout, &ground->transform());
    Lava(scene, layout, &ground->transform());
    Roads(scene, layout, &ground->transform());
    return ground;
}

void GroundBuilder::Terrain(Scene& scene, const WorldLayout& w, Transform* parent) {
    const HeightGrid& g = w.ground;
    GameObject* terrain = scene.Create("Terrain", parent);
    terrain->layer = layers::kGround;
    auto material = Material::MakeTerrain();
    TerrainPalette palette;
    palette.sandTop = 3.4f;
    // Whole tiles only: 1025 samples give 8 tiles a side, and cells beyond the last full tile
    // would not be drawn.
    int tiles = (g.samples() - 1) / kTileSamples;
    for (int tz = 0; tz < tiles; ++tz)
        for (int tx = 0; tx < tiles; ++tx) {
            int c0 = tx * kTileSamples, r0 = tz * kTileSamples;
            float top = -1e9f;
            // Looks at every fourth sample, 33 by 33 for a tile, which is enough to tell land or
            // shallows from deep sea. The skip concerns drawing alone; the collider below still
            // covers the tile.
            for (int r = r0; r <= r0 + kTileSamples; r += 4)
                for (int c = c0; c <= c0 + kTileSamples; c += 4) top = std::max(top, g.At(c, r));
            if (top < -8) continue;  // open sea: the seabed there is never seen
            Heightfield field(kTileSamples + 1, kTileSamples + 1, g.PositionOf(c0, r0),
                              {g.spacing() * kTileSamples, g.spacing() * kTileSamples});
            for (int r = 0; r <= kTileSamples; ++r)
                for (int c = 0; c <= kTileSamples; ++c) field.Set(c, r, g.At(c0 + c, r0 + r));
            GameObject* tile = scene.Create("TerrainTile", &terrain->transform());
            tile->layer = layers::kGround;
            tile->AddComponent<MeshRenderer>(MeshFactory::Terrain(field, palette, kDrawStep), material);
        }
    // One collider for the whole ground, grass by default.
    float lo = 1e9f, hi = -1e9f;
    // The range is taken over the whole grid, skipped tiles included, because the collider spans
    // them too.
    for (float h : g.heights()) lo = std::min(lo, h), hi = std::max(hi, h);
    auto data = std::make_shared<TerrainData>();
    data->resolution = g.samples();
    data->size = {g.extent(), hi - lo, g.extent()};
    data->heights.reserve(g.heights().size());
    // Heights are stored as a share of the range, and the object's height and the data's size undo
    // that. With lo at -20 and hi at 60, a height of 0 is stored as 0.25, and 0.25 * 80 - 20 gives
    // 0 again.
    for (float h : g.heights()) data->heights.push_back((h - lo) / (hi - lo));
    GameObject* solid = scene.Create("TerrainCollider", parent);
    solid->layer = layers::kGround;
    // The grid's origin is a point in the x-z plane, so its y goes into the world's z.
    solid->transform().SetPosition({g.origin().x, lo, g.origin().y});
    auto* collider = solid->AddComponent<TerrainCollider>();
    collider->SetTerrainData(data);
    collider->SetMaterial(Named(kGrass, 0.8f));
    // Beaches carry the sand material.
    GameObject* sand = scene.Create("Beaches", parent);
    sand->layer = layers::kGround;
    auto* sandCollider = sand->AddComponent<MeshCollider>();
    sandCollider->SetMesh(SurfaceMesh(g, Surface::Sand));
    sandCollider->SetMaterial(Named(kSand, 0.5f));
}

void GroundBuilder::Water(Scene& scene, const WorldLayout& w, Transform* parent) {
    const HeightGrid& g = w.ground;
    // A coarser copy of the ground for the sea material, taking every fourth sample. The last
    // index read is 256 * 4 = 1024, so the grid needs at least 1025 samples a side, and with
    // exactly that many the copy matches the extent.
    auto floor = std::make_shared<Heightfield>(257, 257, g.origin(), Vector2{g.extent(), g.extent()});
    for (int r = 0; r < 257; ++r)
        for (int c = 0; c < 257; ++c) floor->Set(c, r, g.At(c * 4, r * 4));
    Vector2 center = g.origin() + Vector2{g.extent(), g.extent()} * 0.5f;
    auto makeSea = [&](const char* name, std::shared_ptr<Material> material, int cells, bool active) {
        GameObject* sea = scene.Create(name, parent);
        sea->tag = "Water";
        sea->layer = layers::kDefault;
        sea->transform().SetPosition({center.x, 0, center.y});
        // The plane is wider than the ground, so the water goes on past the edge of the terrain.
        sea->AddComponent<MeshRenderer>(MeshFactory::Plane({g.extent() * 1.6f, g.extent() * 1.6f}, cells, cells), material);
        // The trigger volume the floating bodies look for: the sea down to the deepest seabed.
        auto* volume = sea->AddComponent<BoxCollider>();
        volume->SetSize({g.extent(), 40, g.extent()});
        // The box is 40 high and centred 20 below the surface, so it reaches from -40 up to sea
        // level at 0. Unlike the plane it covers just the ground's extent.
        volume->SetCenter({0, -20, 0});
        volume->SetTrigger(true);
        sea->SetActive(active);
    };
    makeSea("WaterHigh", Material::MakeSea(floor), 160, true);
    auto flat = std::make_shared<Material>(Color::FromBytes(40, 130, 190, 220));
    flat->transparent = true;
    makeSea("WaterLow", flat, 4, false);
}

void GroundBuilder::Lava(Scene& scene, const WorldLayout& w, Transform* parent) {
    // A layout without lava has a radius of zero, and then neither the surfaces nor the zone nor
    // the collider are made.
    if (w.lava.radius <= 0) return;
    auto makeLava = [&](const char* name, std::shared_ptr<Material> material, bool active) {
        GameObject* lava = scene.Create(name, parent);
        lava->layer = layers::kGround;
        lava->transform().SetPosition(w.lava.center);
        LowPoly::Part(*lava, "Surface", Shape::Cylinder, {0, 0, 0}, {w.lava.radius * 2.4f, 0.2f, w.lava.radius * 2.4f}, material);
        lava->SetActive(active);
    };
    makeLava("LavaHigh", LowPoly::Glow(Color::FromBytes(255, 90, 20)), true);
    makeLava("LavaLow", LowPoly::Paint(Color::FromBytes(230, 70, 20)), false);
    // The zone and the lava collider below hang under the ground rather than under a variant, so
    // swapping LavaHigh for LavaLow leaves them in force.
    GameObject* zone = scene.Create("BadZone", parent);
    zone->tag = "BadZone";
    zone->transform().SetPosition(w.lava.center);
    auto* trigger = zone->AddComponent<BoxCollider>();
    // Narrower than the drawn surface: a radius of 10 gives a trigger 20 wide against a surface 24
    // wide.
    trigger->SetSize({w.lava.radius * 2, 8, w.lava.radius * 2});
    trigger->SetTrigger(true);
    GameObject* ground = scene.Create("LavaGround", parent);
    ground->layer = layers::kGround;
    auto* col = ground->AddComponent<MeshCollider>();
    col->SetMesh(SurfaceMesh(w.ground, Surface::Lava));
    col->SetMaterial(Named(kLava, 0.4f));
}

void GroundBuilder::Roads(Scene& scene, const WorldLayout& w, Transform* parent) {
    const Color asphalt = Color::FromBytes(64, 66, 72), line = Color::FromBytes(236, 232, 210);
    auto mesh = std::make_shared<Mesh>();
    const RoadGraph& g = w.roads;
    for (size_t e = 0; e < g.edges.size(); ++e) {
        Vector3 a = g.nodes[g.edges[e].first] + Vector3{0, 0.06f, 0}, b = g.nodes[g.edges[e].second] + Vector3{0, 0.06f, 0};
        Vector3 dir = b - a;
        // Flattened before normalizing, so that the strip's width and its reach into the junctions
        // are measured level even on a slope.
        dir.y = 0;
        dir = dir.normalized();
        Vector3 right = Vector3{dir.z, 0, -dir.x} * (g.widths[e] * 0.5f);
        // Reach into the junctions so neighbouring strips overlap.
        Vector3 ext = dir * (g.widths[e] * 0.5f);
        AddQuad(*mesh, a - ext - right, a - ext + right, b + ext + right, b + ext - right, asphalt);
        // Dividing by half the road's width cancels it out of `right`, so the line is 0.24 wide on
        // every road. The small rise keeps it above the asphalt.
        Vector3 up{0, 0.02f, 0}, half = right * (0.12f / (g.widths[e] * 0.5f));
        float len = Vector3::Distance(a, b);
        // Dashes are 3 long and start every 8, beginning 2 from the node. A dash that would not
        // end before the far node is left out: a length of 30 gives dashes at 2, 10, 18 and 26.
        for (float t = 2; t + 3 < len; t += 8)
            AddQuad(*mesh, a + dir * t - half + up, a + dir * t + half + up, a + dir * (t + 3) + half + up, a + dir * (t + 3) - half + up, line);
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    GameObject* roads = scene.Create("Roads", parent);
    roads->layer = layers::kGround;
    // The colours sit in the vertices, so one white material serves both asphalt and lines.
    roads->AddComponent<MeshRenderer>(mesh, LowPoly::Paint(Color::white()));

    // Pavement slabs under the town blocks, and the runway with its markings.
    GameObject* town = scene.Create("Pavements", parent);
    town->layer = layers::kGround;
    float pitch = 90, inset = 5;
    // Blocks repeat every 90 and each slab is 80 wide, which leaves a 10 wide gap for the street.
    // The margin of 1 keeps a rounding remainder from starting another row: a town 360 wide gets
    // slabs at 0, 90, 180 and 270.
    for (float z = w.town.min.y; z + 1 < w.town.max.y; z += pitch)
        for (float x = w.town.min.x; x + 1 < w.town.max.x; x += pitch)
            LowPoly::Part(*town, "Block", Shape::Box, {x + pitch * 0.5f, w.townHeight + 0.05f, z + pitch * 0.5f},
                       {pitch - 2 * inset, 0.2f, pitch - 2 * inset}, Color::FromBytes(196, 192, 184));
    GameObject* runway = scene.Create("Runway", parent);
    runway->layer = layers::kGround;
    Vector2 rc = w.runway.center(), rs = w.runway.size();
    LowPoly::Part(*runway, "Strip", Shape::Box, {rc.x, w.runwayHeight + 0.03f, rc.y}, {rs.x, 0.1f, rs.y}, Color::FromBytes(52, 54, 58));
    // Bars of 20 every 40 leave gaps as long as the bars. The first is centred 30 in from the end,
    // so it starts at 20, where the threshold bars stop.
    for (float x = w.runway.min.x + 30; x < w.runway.max.x - 30; x += 40)
        LowPoly::Part(*runway, "CentreLine", Shape::Box, {x, w.runwayHeight + 0.09f, rc.y}, {20, 0.02f, 1}, Color::white());
    // Six bars at each end, from 4 to 20 in from it. They are laid out from the min.y edge at
    // fixed steps, the last centred at 37.5, so they do not adapt to the runway's width.
    for (float side : {-1.f, 1.f})
        for (int k = 0; k < 6; ++k)
            LowPoly::Part(*runway, "Threshold", Shape::Box, {rc.x + side * (rs.x * 0.5f - 12), w.runwayHeight + 0.09f, w.runway.min.y + 5 + 6.5f * k},
                       {16, 0.02f, 2.5f}, Color::white());
    LowPoly::Part(*runway, "Apron", Shape::Box, {rc.x, w.runwayHeight + 0.02f, w.runway.max.y + 80}, {500, 0.1f, 110}, Color::FromBytes(120, 122, 126));
}

void GroundBuilder::NavGeometry(const WorldLayout& w, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const HeightGrid& g = w.ground;
    for (const NavArea& area : w.navAreas) {
        int c0 = g.ColumnOf(area.rect.min.x), c1 = g.ColumnOf(area.rect.max.x);
        int r0 = g.RowOf(area.rect.min.y), r1 = g.RowOf(area.rect.max.y);
        int cols = c1 - c0 + 1;
        // The lists may already hold other areas, so indices count from the current end.
        int base = static_cast<int>(vertices.size());
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                Vector2 p = g.PositionOf(c, r);
                vertices.push_back({p.x, g.At(c, r), p.y});
            }
        for (int r = 0; r < r1 - r0; ++r)
            for (int c = 0; c < c1 - c0; ++c) {
                // Vertices lie row by row, so adding `cols` moves one row on. An area of 3 by 3
                // samples gives 9 vertices, 4 cells and 24 indices.
                int i = base + r * cols + c;
                for (int k : {i, i + cols, i + cols + 1, i, i + cols + 1, i + 1}) indices.push_back(k);
            }
    }
    // Buildings stand on the ground as solid boxes the agents walk round.
    for (const Building& b : w.buildings) {
        // Only the building's centre is tested, so one that merely reaches into an area from
        // outside adds no box.
        bool inArea = false;
        for (const NavArea& area : w.navAreas) inArea |= area.rect.Contains({b.position.x, b.position.z});
        if (!inArea) continue;
        // The unit cube is centred on its origin, so it is raised by half the height to stand on
        // the building's position.
        Matrix4x4 m = Matrix4x4::TRS(b.position + Vector3{0, b.size.y * 0.5f, 0}, Quaternion::Euler(0, b.yaw, 0), b.size);
        int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 8; ++k)
            vertices.push_back(m.MultiplyPoint3x4({(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f}));
        // The bits of a corner's number choose its side: 1 for x, 2 for y, 4 for z, so corner 5 is
        // at +x, -y, +z. The faces come in pairs of triangles: -z, +z, bottom, top, -x, +x.
        const int faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        for (int f : faces) indices.push_back(base + f);
    }
}

}  // namespace isles

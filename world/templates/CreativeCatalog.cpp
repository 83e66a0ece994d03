/*
 * Builds one table of placeable objects on first use and keeps it for the rest of the run. Each
 * entry pairs a template that makes the real object with a second one that runs the same template,
 * then strips the colliders and repaints the result, so a preview follows changes to its object.
 * Nothing is created in a scene until a template is called with one.
 */
#include "world/templates/CreativeCatalog.h"

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "world/templates/LowPoly.h"
#include "world/templates/WorldObjectTemplates.h"

namespace isles {
namespace {

// Snap points on the faces of a box of `size` standing on its origin.
void Snaps(GameObject& root, Vector3 size) {
    // Four side centres at half height and the top centre; the underside has no point. For the
    // Wall, size {8, 4, 0.5}, they fall at x 4 and -4 and z 0.25 and -0.25, each at y 2, and at y
    // 4 on top.
    const Vector3 faces[] = {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0.5f, 0.5f}, {0, 0.5f, -0.5f}, {0, 1, 0}};
    int i = 0;
    for (Vector3 f : faces) LowPoly::Marker(root, "SnapPoint" + std::to_string(i++), Vector3::Scale(f, size));
}

// A placed block: solid, on a probe layer, with its snap points.
GameObject* Block(Scene& s, const std::string& name, Shape shape, Vector3 size, Color colour, bool solid = true) {
    GameObject* root = s.Create(name);
    // A Wedge or Cone is placed by its base and stays at y 0; the other shapes are placed by their
    // centre and rise by half their height, so the 24 high Tower has its mesh at y 12.
    LowPoly::Part(*root, "Mesh", shape, {0, shape == Shape::Wedge || shape == Shape::Cone ? 0 : size.y * 0.5f, 0}, size, colour);
    if (solid) {
        auto* box = root->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter({0, size.y * 0.5f, 0});
    }
    Snaps(*root, size);
    return root;
}

// The preview: the placed object's look in see-through paint, with no colliders.
Template PreviewOf(Template placed) {
    return [placed](Scene& s) {
        GameObject* root = placed(s);
        root->name += "Preview";
        for (Collider* c : root->GetComponentsInChildren<Collider>(true)) s.Destroy(c);
        // Swaps the material instead of recolouring it in place: LowPoly's materials are cached
        // and shared, so an edit here would turn placed objects see-through too.
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->sharedMaterial = LowPoly::Ghost(r->sharedMaterial->color);
        return root;
    };
}

CatalogEntry Entry(std::string id, float yPos, bool realRot, Template placed) {
    return {std::move(id), yPos, realRot, PreviewOf(placed), placed};
}

Template BlockOf(std::string name, Shape shape, Vector3 size, Color colour) {
    return [=](Scene& s) { return Block(s, name, shape, size, colour); };
}

}  // namespace

const std::vector<CatalogEntry>& CreativeCatalog::Entries() {
    // The lambda runs once, on the first call; the vector is const from then on, so pointers into
    // it stay valid.
    static const std::vector<CatalogEntry> entries = [] {
        const Color grey = Color::FromBytes(180, 184, 190), orange = Color::FromBytes(250, 150, 40), blue = Color::FromBytes(60, 120, 220);
        std::vector<CatalogEntry> e;
        e.push_back(Entry("Block", 0, false, BlockOf("Block", Shape::Box, {4, 4, 4}, grey)));
        e.push_back(Entry("Ramp", 0, true, [](Scene& s) {
            GameObject* r = WorldObjectTemplates::Ramp(s, 10, 6, 3);
            // The same three numbers Ramp takes as 10, 6, 3, reordered to x, y, z; change both
            // together or the snap points leave the ramp.
            Snaps(*r, {6, 3, 10});
            return r;
        }));
        e.push_back(Entry("Wall", 0, true, BlockOf("Wall", Shape::Box, {8, 4, 0.5f}, Color::FromBytes(200, 170, 140))));
        e.push_back(Entry("Loop", 0, true, [](Scene& s) {
            GameObject* root = s.Create("Loop");
            // 16 steps of 22.5 degrees close a full circle of radius 8 with its lowest segment at
            // y 0. At k = 4 the angle is 90 degrees, giving y 8, z 8 + 0.6 and a pitch of -90; k =
            // 8 is the top at y 16. A different count needs a new step in both places.
            for (int k = 0; k < 16; ++k) {
                float a = 22.5f * k * Deg2Rad;
                GameObject* seg = LowPoly::Part(*root, "Segment", Shape::Box, {0, 8 - 8 * std::cos(a), 8 * std::sin(a) + 0.15f * k},
                                             {6, 0.3f, 3.3f}, Color::FromBytes(240, 60, 60), {-22.5f * k, 0, 0});
                seg->AddComponent<BoxCollider>();
            }
            Snaps(*root, {6, 16, 16});
            return root;
        }));
        e.push_back(Entry("CheckPoint", 0, true, [](Scene& s) { return WorldObjectTemplates::CheckpointMarker(s, false); }));
        e.push_back(Entry("StartPos", 0, true, [](Scene& s) {
            GameObject* r = WorldObjectTemplates::CheckpointMarker(s, true);
            // Renamed inside the template, so PreviewOf, which appends to the name afterwards,
            // yields "StartPosPreview".
            r->name = "StartPos";
            return r;
        }));
        e.push_back(Entry("AdventureCards", 1, false, [](Scene& s) { return WorldObjectTemplates::Card(s); }));
        e.push_back(Entry("AutoRepair", 0, true, [](Scene& s) {
            return WorldObjectTemplates::Building(s, BuildingStyle::Garage, {12, 6, 10}, 3);
        }));
        e.push_back(Entry("Coins", 1, false, [](Scene& s) {
            GameObject* root = s.Create("Coins");
            for (int i = 0; i < 5; ++i) {
                GameObject* c = WorldObjectTemplates::Coin(s);
                c->transform().SetParent(&root->transform(), false);
                // i from 0 to 4 gives z -6, -3, 0, 3, 6, a row centred on the root.
                c->transform().SetLocalPosition({0, 0, 3.f * i - 6});
            }
            return root;
        }));
        e.push_back(Entry("Terrain", 0, false, BlockOf("Terrain", Shape::Box, {20, 1, 20}, Color::FromBytes(110, 170, 72))));
        // Further building blocks.
        struct Simple {
            const char* id;
            Shape shape;
            Vector3 size;
            Color colour;
            // True in the rows below for wedges and for shapes whose x and z sizes differ; false
            // where a quarter turn would leave the footprint unchanged.
            bool realRot;
        };
        const Simple simple[] = {
            {"Pillar", Shape::Cylinder, {1.5f, 8, 1.5f}, grey, false},
            {"Floor", Shape::Box, {8, 0.4f, 8}, grey, false},
            {"Platform", Shape::Box, {12, 1, 12}, blue, false},
            {"Wedge", Shape::Wedge, {4, 2, 4}, orange, true},
            {"BigRamp", Shape::Wedge, {10, 6, 20}, orange, true},
            {"Cylinder", Shape::Cylinder, {4, 4, 4}, blue, false},
            {"Sphere", Shape::Sphere, {4, 4, 4}, Color::FromBytes(220, 60, 160), false},
            {"Cone", Shape::Cone, {3, 4, 3}, orange, false},
            {"Beam", Shape::Box, {1, 1, 12}, grey, true},
            {"Plank", Shape::Box, {2, 0.2f, 8}, Color::FromBytes(160, 120, 80), true},
            {"Tower", Shape::Box, {6, 24, 6}, Color::FromBytes(120, 150, 180), false},
            {"House", Shape::Box, {10, 6, 8}, Color::FromBytes(236, 226, 208), true},
            {"Cube", Shape::Box, {2, 2, 2}, Color::FromBytes(250, 220, 40), false},
            {"Slab", Shape::Box, {6, 2, 6}, Color::FromBytes(140, 140, 150), false},
            {"Barrier", Shape::Box, {4, 1, 0.6f}, Color::FromBytes(230, 230, 230), true},
            {"Bridge", Shape::Box, {6, 0.5f, 30}, Color::FromBytes(120, 100, 80), true},
            {"Stairs", Shape::Wedge, {3, 3, 6}, grey, true},
            {"Gate", Shape::Box, {10, 6, 1}, Color::FromBytes(200, 40, 40), true},
        };
        // BlockOf copies the row's values into its lambda, which matters because this array is
        // gone once the table is built. The id doubles as the placed object's name.
        for (const Simple& b : simple) e.push_back(Entry(b.id, 0, b.realRot, BlockOf(b.id, b.shape, b.size, b.colour)));
        const std::pair<const char*, PropKind> props[] = {{"Crate", PropKind::Crate}, {"Barrel", PropKind::Barrel},
                                                          {"TrafficCone", PropKind::Cone}, {"Container", PropKind::Container}};
        for (auto [id, kind] : props) e.push_back(Entry(id, 0, true, [kind](Scene& s) { return WorldObjectTemplates::Prop(s, kind, false); }));
        const std::pair<const char*, SceneryKind> nature[] = {{"Tree", SceneryKind::BroadTree}, {"Palm", SceneryKind::PalmTree},
                                                              {"Rock", SceneryKind::Boulder}};
        for (auto [id, kind] : nature) e.push_back(Entry(id, 0, false, [kind](Scene& s) { return WorldObjectTemplates::Scenery(s, kind); }));
        e.push_back(Entry("Booster", 1, false, [](Scene& s) { return WorldObjectTemplates::Boost(s); }));
        e.push_back(Entry("Bomb", 0, false, [](Scene& s) { return WorldObjectTemplates::Bomb(s); }));
        e.push_back(Entry("Lamp", 0, true, [](Scene& s) { return WorldObjectTemplates::Lamp(s); }));
        e.push_back(Entry("Fence", 0, true, [](Scene& s) { return WorldObjectTemplates::Fence(s, 8); }));
        return e;
    }();
    return entries;
}

const CatalogEntry* CreativeCatalog::Find(const std::string& nameId) {
    // Exact, case-sensitive match in table order, so with duplicate ids the first entry would win.
    for (const CatalogEntry& e : Entries())
        if (e.nameId == nameId) return &e;
    return nullptr;
}

}  // namespace isles

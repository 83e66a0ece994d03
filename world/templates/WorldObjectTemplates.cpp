/*
 * Builds the static and loose objects of the world from primitive shapes: buildings, props,
 * plants, street furniture, pickups and markers. A builder starts with Root for name, tag and
 * layer, adds visible parts, and then, where the object needs them, a collider, a trigger or a
 * rigid body. Looks and collision are separate, so changing a part's size does not change what
 * cars and people bump into. Objects are made at the scene origin and placed by the caller; the
 * origin is the ground centre for most, one end for fences and piers, and the middle of the shape
 * for pickups.
 */
#include "world/templates/WorldObjectTemplates.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "common/Coin.h"
#include "world/templates/Layers.h"
#include "world/templates/LowPoly.h"

namespace isles {
namespace {

// The layer is set to the default here, so a builder that needs another one, such as Pier or
// Helipad, must set it after this call.
GameObject* Root(Scene& s, const char* name, const char* tag = "Untagged") {
    GameObject* go = s.Create(name);
    go->tag = tag;
    go->layer = layers::kDefault;
    return go;
}

// The size is the full extent, not half of it. Objects standing on their origin pass half the
// height as the centre's y, which puts the bottom of the box at ground level.
void Solid(GameObject& go, Vector3 size, Vector3 center) {
    auto* box = go.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
}

// A trigger reports overlaps without blocking, so a character or car passes through the pickup
// instead of bumping into it.
void Trigger(GameObject& go, float radius) {
    auto* s = go.AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetTrigger(true);
}

/// Force that tears a bolted prop from its footing: a car at walking pace does, a person does not.
constexpr float kBoltBreakForce = 30000;
/// Heavier fixed props (dumpsters, containers, hay) stay put.
constexpr float kLargestBoltedPropKg = 60;

/// A prop that stands fixed until something hits it hard enough, then falls as a free body.
void BoltDown(GameObject& go, float massKg) {
    // The body comes before the joint because the joint holds that body. No second body is named,
    // so the prop is fixed to the world itself.
    auto* rb = go.AddComponent<Rigidbody>();
    rb->mass = massKg;
    auto* bolt = go.AddComponent<FixedJoint>();
    // Over a 0.02 s step this force amounts to 600 N s: a 1000 kg car delivers that by losing 0.6
    // m/s, while an 80 kg person would have to lose 7.5 m/s.
    bolt->breakForce = kBoltBreakForce;
}

// The same seed gives the same colour on each run. With six colours, seed 8 picks index 2. The
// list must not be empty, since the remainder would then divide by zero.
Color Pick(uint32_t seed, std::initializer_list<Color> colours) {
    return colours.begin()[seed % colours.size()];
}

}  // namespace

// The seed affects colours alone, never shape or size. The front, with doors, signs and awnings,
// faces +z.
GameObject* WorldObjectTemplates::Building(Scene& s, BuildingStyle style, Vector3 size, uint32_t seed) {
    GameObject* root = Root(s, "Building", "Building");
    // One box covers the full size for each style, including the space around a sloped or rounded
    // roof. Canopies, signs, awnings and antennas that reach outside it have no collision.
    Solid(*root, size, {0, size.y * 0.5f, 0});
    Color wall = Pick(seed, {Color::FromBytes(236, 226, 208), Color::FromBytes(210, 180, 150), Color::FromBytes(180, 196, 210),
                             Color::FromBytes(240, 200, 170), Color::FromBytes(200, 210, 190), Color::FromBytes(170, 170, 176)});
    Color glass = Color::FromBytes(70, 110, 150);
    // One pattern tile per 4 m of width and 3.5 m of height, so windows keep their size as
    // buildings grow: 20 by 14 m gives 5 by 4. The lower limit of 1 keeps a small building from
    // showing a fraction of a tile.
    Vector2 tiles{std::max(1.f, size.x / 4), std::max(1.f, size.y / 3.5f)};
    switch (style) {
        case BuildingStyle::Hangar:
        case BuildingStyle::Warehouse: {
            Color metal = style == BuildingStyle::Hangar ? Color::FromBytes(170, 176, 186) : Color::FromBytes(150, 90, 60);
            LowPoly::Part(*root, "Walls", Shape::Box, {0, size.y * 0.4f, 0}, {size.x, size.y * 0.8f, size.z},
                       LowPoly::Patterned(metal, metal * 0.8f, TexturePattern::Stripes, {size.x / 2, 1}));
            LowPoly::Part(*root, "Roof", Shape::Cylinder, {0, size.y * 0.8f, 0}, {size.x, size.z, size.y * 0.4f}, metal * 0.9f, {90, 0, 90});
            // Centred on the front face and 0.1 thick, so half of it stands out 5 cm and does not
            // flicker against the wall. It spans 0.005 to 0.655 of the height, which stays below
            // the walls' top at 0.8.
            LowPoly::Part(*root, "Door", Shape::Box, {0, size.y * 0.33f, size.z * 0.5f}, {size.x * 0.7f, size.y * 0.65f, 0.1f}, Color::FromBytes(60, 64, 70));
            break;
        }
        case BuildingStyle::Showroom:
            LowPoly::Part(*root, "Walls", Shape::Box, {0, size.y * 0.5f, 0}, size, LowPoly::Patterned(glass, Color::FromBytes(220, 230, 240), TexturePattern::Windows, tiles));
            // The extra 4 m of depth with a 2 m shift forward keeps the back edge flush with the
            // rear wall and puts the whole overhang over the front. The sides stick out 1 m each.
            LowPoly::Part(*root, "Canopy", Shape::Box, {0, size.y + 0.2f, 2}, {size.x + 2, 0.4f, size.z + 4}, Color::FromBytes(230, 40, 40));
            // Stands above the middle of the front overhang; its lower edge is at 0.6 over the
            // roof, 0.2 clear of the canopy's top.
            LowPoly::Part(*root, "Sign", Shape::Box, {0, size.y + 1.4f, size.z * 0.5f + 2}, {size.x * 0.6f, 1.6f, 0.2f}, LowPoly::Glow(Color::FromBytes(255, 220, 60)));
            break;
        case BuildingStyle::Garage:
            LowPoly::Part(*root, "Walls", Shape::Box, {0, size.y * 0.5f, 0}, size, LowPoly::Patterned(wall, wall * 0.8f, TexturePattern::Bricks, tiles));
            LowPoly::Part(*root, "Door", Shape::Box, {0, size.y * 0.35f, size.z * 0.5f}, {size.x * 0.55f, size.y * 0.7f, 0.1f},
                       LowPoly::Patterned(Color::FromBytes(200, 200, 200), Color::FromBytes(150, 150, 150), TexturePattern::Stripes, {1, 6}));
            LowPoly::Part(*root, "Sign", Shape::Box, {0, size.y + 0.6f, size.z * 0.5f}, {size.x * 0.5f, 1.2f, 0.2f}, LowPoly::Glow(Color::FromBytes(40, 160, 255)));
            break;
        case BuildingStyle::House:
            // The walls take 80% of the height and the roof wedges the remaining 20%, so the house
            // still fits its collider.
            LowPoly::Part(*root, "Walls", Shape::Box, {0, size.y * 0.4f, 0}, {size.x, size.y * 0.8f, size.z}, LowPoly::Patterned(wall, glass, TexturePattern::Windows, {size.x / 5, 2}));
            // Shifting the seed by three bits keeps the roof colour from simply following the wall
            // colour: seed 8 gives wall 2 and roof 1. Seeds 0 to 7 share the first roof colour.
            // RoofBack repeats the same pick, so change both together or the halves will differ.
            LowPoly::Part(*root, "Roof", Shape::Wedge, {0, size.y * 0.8f, -size.z * 0.25f}, {size.x, size.y * 0.2f, size.z * 0.5f},
                       Pick(seed >> 3, {Color::FromBytes(170, 60, 40), Color::FromBytes(90, 60, 50), Color::FromBytes(60, 80, 110)}), {0, 180, 0});
            LowPoly::Part(*root, "RoofBack", Shape::Wedge, {0, size.y * 0.8f, size.z * 0.25f}, {size.x, size.y * 0.2f, size.z * 0.5f},
                       Pick(seed >> 3, {Color::FromBytes(170, 60, 40), Color::FromBytes(90, 60, 50), Color::FromBytes(60, 80, 110)}));
            break;
        default: {
            // Towers have a fixed facade colour, so the seed makes no difference to them.
            Color facade = style == BuildingStyle::Tower ? Color::FromBytes(120, 150, 180) : wall;
            LowPoly::Part(*root, "Walls", Shape::Box, {0, size.y * 0.5f, 0}, size, LowPoly::Patterned(facade, glass, TexturePattern::Windows, tiles));
            // Slightly wider than the walls to form an edge. It is 0.3 thick with its underside at
            // roof level, which is why the air conditioner below, 1.2 high, is centred at 0.9: its
            // bottom rests on the slab at 0.3.
            LowPoly::Part(*root, "RoofTop", Shape::Box, {0, size.y + 0.15f, 0}, {size.x * 1.02f, 0.3f, size.z * 1.02f}, facade * 0.7f);
            // The awning hangs at a fixed 3.2 m, whatever the building's height, and reaches 2 m
            // out from the front face.
            if (style == BuildingStyle::Shop)
                LowPoly::Part(*root, "Awning", Shape::Box, {0, 3.2f, size.z * 0.5f + 1}, {size.x * 0.9f, 0.15f, 2},
                           LowPoly::Patterned(Color::FromBytes(230, 60, 60), Color::white(), TexturePattern::Stripes, {6, 1}));
            if (style == BuildingStyle::Tower)
                LowPoly::Part(*root, "Antenna", Shape::Cylinder, {0, size.y + 4, 0}, {0.3f, 8, 0.3f}, Color::FromBytes(200, 200, 200));
            else
                LowPoly::Part(*root, "AirCon", Shape::Box, {size.x * 0.2f, size.y + 0.9f, -size.z * 0.2f}, {2.5f, 1.2f, 2.5f}, Color::FromBytes(190, 190, 190));
        }
    }
    return root;
}

// A movable prop is a free body from the start. A fixed one is bolted down if light, or else is a
// bare collider that nothing can push.
GameObject* WorldObjectTemplates::Prop(Scene& s, PropKind kind, bool movable) {
    // Indexed by the enum's value, so this list must keep the order of PropKind; a new kind needs
    // a name here as well as a case below.
    static const char* names[] = {"Crate", "Barrel", "Cone", "Bench", "Dumpster", "Hydrant", "Container", "Haybale"};
    GameObject* root = Root(s, names[static_cast<int>(kind)]);
    Vector3 size;
    float mass = 20;
    switch (kind) {
        case PropKind::Crate:
            // The comma joins two assignments in one statement. `size` serves as both the visible
            // box and, after the switch, the collider, so the two agree.
            size = {1.2f, 1.2f, 1.2f}, mass = 40;
            LowPoly::Part(*root, "Box", Shape::Box, {0, 0.6f, 0}, size, LowPoly::Patterned(Color::FromBytes(180, 130, 70), Color::FromBytes(130, 90, 50), TexturePattern::Planks, {1, 1}));
            break;
        case PropKind::Barrel:
            size = {0.8f, 1.1f, 0.8f}, mass = 30;
            LowPoly::Part(*root, "Drum", Shape::Cylinder, {0, 0.55f, 0}, size, Color::FromBytes(40, 110, 190));
            LowPoly::Part(*root, "Band", Shape::Cylinder, {0, 0.75f, 0}, {0.82f, 0.06f, 0.82f}, Color::FromBytes(200, 200, 200));
            break;
        case PropKind::Cone:
            size = {0.5f, 0.8f, 0.5f}, mass = 3;
            // A cone's origin is at its base, so it is placed at height 0, while boxes and
            // cylinders are placed at half their height.
            LowPoly::Part(*root, "Cone", Shape::Cone, {0, 0, 0}, size, Color::FromBytes(255, 110, 20));
            LowPoly::Part(*root, "Stripe", Shape::Cylinder, {0, 0.45f, 0}, {0.3f, 0.1f, 0.3f}, Color::white());
            break;
        case PropKind::Bench:
            size = {1.8f, 0.9f, 0.6f}, mass = 40;
            LowPoly::Part(*root, "Seat", Shape::Box, {0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, Color::FromBytes(140, 90, 50));
            LowPoly::Part(*root, "Back", Shape::Box, {0, 0.75f, -0.25f}, {1.8f, 0.5f, 0.06f}, Color::FromBytes(140, 90, 50));
            break;
        case PropKind::Dumpster:
            size = {2.0f, 1.4f, 1.2f}, mass = 200;
            LowPoly::Part(*root, "Bin", Shape::Box, {0, 0.7f, 0}, size, Color::FromBytes(40, 120, 60));
            break;
        case PropKind::Hydrant:
            size = {0.35f, 0.8f, 0.35f}, mass = 50;
            LowPoly::Part(*root, "Body", Shape::Cylinder, {0, 0.4f, 0}, size, Color::FromBytes(220, 30, 30));
            break;
        case PropKind::Container:
            size = {2.5f, 2.6f, 12.f}, mass = 4000;
            LowPoly::Part(*root, "Box", Shape::Box, {0, 1.3f, 0}, size, LowPoly::Patterned(Color::FromBytes(200, 80, 40), Color::FromBytes(160, 60, 30), TexturePattern::Stripes, {1, 20}));
            break;
        case PropKind::Haybale:
            size = {1.4f, 1.2f, 1.2f}, mass = 150;
            // The cylinder is laid on its side by the turn about z, so its 1.4 length runs along x
            // and matches the collider's 1.4 by 1.2 by 1.2.
            LowPoly::Part(*root, "Bale", Shape::Cylinder, {0, 0.6f, 0}, {1.2f, 1.4f, 1.2f}, Color::FromBytes(220, 190, 90), {0, 0, 90});
            break;
    }
    Solid(*root, size, {0, size.y * 0.5f, 0});
    if (movable) {
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = mass;
        // Marks the middle of the collider box as the spot to pull from; fixed props get no such
        // marker.
        LowPoly::Marker(*root, "PullPoint", {0, size.y * 0.5f, 0});
    } else if (mass <= kLargestBoltedPropKg) {
        // By the masses above, crates, barrels, cones, benches and hydrants are bolted, while
        // dumpsters (200), hay bales (150) and containers (4000) get no body at all.
        BoltDown(*root, mass);
    }
    return root;
}

// Trees collide at the trunk alone, so vehicles and people pass under or through the crown. Bushes
// and rocks have no collider and can be driven over; the boulder is solid.
GameObject* WorldObjectTemplates::Scenery(Scene& s, SceneryKind kind) {
    // Must keep the order of SceneryKind, whose value is the index.
    static const char* names[] = {"PalmTree", "PineTree", "BroadTree", "Bush", "Rock", "Boulder"};
    GameObject* root = Root(s, names[static_cast<int>(kind)]);
    const Color trunk = Color::FromBytes(120, 84, 52);
    const Color leaf = Color::FromBytes(64, 140, 56);
    const Color stone = Color::FromBytes(132, 126, 120);
    // Puts an upright capsule on the root with its lower end at the origin. It captures by
    // reference, which is fine as it is called just within this method.
    auto trunkCollider = [&](float height, float radius) {
        auto* c = root->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetCenter({0, height * 0.5f, 0});
    };
    switch (kind) {
        case SceneryKind::PalmTree:
            // The trunk leans 6 degrees about its middle, moving its top about 0.37 m sideways,
            // but the capsule stays upright. Its radius of 0.3 against the trunk's 0.2 covers part
            // of that lean.
            LowPoly::Part(*root, "Trunk", Shape::Cylinder, {0, 3.5f, 0}, {0.4f, 7, 0.4f}, trunk, {0, 0, 6});
            // Each frond is a full-length box centred on the trunk top, so it shows two tips. Five
            // of them turned by 72 degrees give ten tips, 36 degrees apart; an even count would
            // make opposite fronds overlap.
            for (int k = 0; k < 5; ++k)
                LowPoly::Part(*root, "Frond", Shape::Box, {0, 7.1f, 0}, {0.9f, 0.08f, 4.2f}, Color::FromBytes(80, 160, 60), {-18, 72.f * k, 0});
            trunkCollider(7, 0.3f);
            break;
        case SceneryKind::PineTree:
            LowPoly::Part(*root, "Trunk", Shape::Cylinder, {0, 1, 0}, {0.5f, 2, 0.5f}, trunk);
            LowPoly::Part(*root, "Lower", Shape::Cone, {0, 1.5f, 0}, {4, 4.5f, 4}, Color::FromBytes(40, 100, 60));
            LowPoly::Part(*root, "Upper", Shape::Cone, {0, 4, 0}, {2.8f, 4, 2.8f}, Color::FromBytes(50, 115, 65));
            // The cones reach 8 m, but the collider stops at 4 m.
            trunkCollider(4, 0.35f);
            break;
        case SceneryKind::BroadTree:
            LowPoly::Part(*root, "Trunk", Shape::Cylinder, {0, 1.8f, 0}, {0.6f, 3.6f, 0.6f}, trunk);
            LowPoly::Part(*root, "Crown", Shape::Sphere, {0, 5, 0}, {5, 4.2f, 5}, leaf);
            trunkCollider(4, 0.4f);
            break;
        case SceneryKind::Bush:
            LowPoly::Part(*root, "Leaves", Shape::Sphere, {0, 0.6f, 0}, {2.2f, 1.4f, 2.2f}, Color::FromBytes(76, 150, 60));
            break;
        case SceneryKind::Rock:
            LowPoly::Part(*root, "Stone", Shape::Sphere, {0, 0.3f, 0}, {1.6f, 1.0f, 1.3f}, stone);
            break;
        case SceneryKind::Boulder:
            LowPoly::Part(*root, "Stone", Shape::Box, {0, 1.2f, 0}, {3.2f, 2.6f, 2.8f}, stone, {12, 30, 8});
            // The box stays level and a little smaller than the tilted stone, so its faces do not
            // stand far out from what is seen.
            Solid(*root, {3, 2.4f, 2.6f}, {0, 1.2f, 0});
            break;
    }
    return root;
}

GameObject* WorldObjectTemplates::Lamp(Scene& s) {
    GameObject* root = Root(s, "StreetLamp");
    LowPoly::Part(*root, "Post", Shape::Cylinder, {0, 3, 0}, {0.18f, 6, 0.18f}, Color::FromBytes(60, 64, 70));
    LowPoly::Part(*root, "Arm", Shape::Box, {0, 5.9f, 0.6f}, {0.12f, 0.12f, 1.3f}, Color::FromBytes(60, 64, 70));
    LowPoly::Part(*root, "Head", Shape::Box, {0, 5.8f, 1.2f}, {0.4f, 0.15f, 0.6f}, LowPoly::Glow(Color::FromBytes(255, 236, 170)));
    // The capsule covers the post; the arm and head, which reach out along +z, have no collision.
    auto* c = root->AddComponent<CapsuleCollider>();
    c->SetRadius(0.15f);
    c->SetHeight(6);
    // Clear of the pavement, so the standing post has no contact to keep awake.
    c->SetCenter({0, 3.05f, 0});
    // The 60 kg limit for bolted props is checked in Prop, not in BoltDown, so this heavier post
    // is bolted and can be knocked over.
    BoltDown(*root, 150);
    return root;
}

// Runs from the origin along +x instead of being centred, so sections can be placed end to end by
// their start points.
GameObject* WorldObjectTemplates::Fence(Scene& s, float length) {
    GameObject* root = Root(s, "Fence", "Fence");
    const Color wood = Color::FromBytes(230, 230, 226);
    LowPoly::Part(*root, "RailTop", Shape::Box, {length * 0.5f, 1.0f, 0}, {length, 0.12f, 0.08f}, wood);
    LowPoly::Part(*root, "RailLow", Shape::Box, {length * 0.5f, 0.5f, 0}, {length, 0.12f, 0.08f}, wood);
    // A post every 2 m: a 6 m fence gets four, at 0, 2, 4 and 6. The 0.01 margin keeps the last
    // post when the length comes out a hair short, such as 5.999. A 5 m fence ends without one,
    // its rails running 1 m past the post at 4.
    for (float x = 0; x <= length + 0.01f; x += 2) LowPoly::Part(*root, "Post", Shape::Box, {x, 0.6f, 0}, {0.12f, 1.2f, 0.12f}, wood);
    Solid(*root, {length, 1.2f, 0.15f}, {length * 0.5f, 0.6f, 0});
    return root;
}

GameObject* WorldObjectTemplates::Ramp(Scene& s, float length, float width, float height) {
    GameObject* root = Root(s, "Ramp");
    LowPoly::Part(*root, "Slope", Shape::Wedge, {0, 0, 0}, {width, height, length},
               LowPoly::Patterned(Color::FromBytes(250, 200, 40), Color::FromBytes(40, 40, 40), TexturePattern::Stripes, {4, 1}));
    // The driving surface as a tilted slab whose top follows the wedge.
    GameObject* slab = LowPoly::Marker(*root, "Surface", {0, height * 0.5f - 0.15f, 0},
                                    {-std::atan2(height, length) * Rad2Deg, 0, 0});
    // The collider sits on its own child object because the slab is tilted; on the root, the tilt
    // would turn the wedge too.
    auto* box = slab->AddComponent<BoxCollider>();
    // The slab is as long as the slope, not the base: a ramp 8 long and 6 high is pitched by about
    // 36.9 degrees and needs a length of 10. The marker is lowered by 0.15, half the thickness, to
    // bring the upper face to the slope.
    box->SetSize({width, 0.3f, std::sqrt(length * length + height * height)});
    return root;
}

// Starts at the origin and runs along +z, with the deck's top at height 0, so place it at the
// level where people should walk.
GameObject* WorldObjectTemplates::Pier(Scene& s, float length, float width) {
    GameObject* root = Root(s, "Pier");
    // Replaces the default layer from Root so that the deck counts as ground.
    root->layer = layers::kGround;
    LowPoly::Part(*root, "Deck", Shape::Box, {0, -0.15f, length * 0.5f}, {width, 0.3f, length},
               LowPoly::Patterned(Color::FromBytes(160, 120, 80), Color::FromBytes(120, 86, 56), TexturePattern::Planks, {2, length / 3}));
    // Pairs of piles stand at z 4, 12, 20 and so on, strictly before the end: a 20 m pier gets two
    // pairs, and one of 4 m or less gets none. They are inset 0.3 from the edges and reach 5 m
    // down, without colliders.
    for (float z = 4; z < length; z += 8)
        for (float x : {-width * 0.5f + 0.3f, width * 0.5f - 0.3f})
            LowPoly::Part(*root, "Pile", Shape::Cylinder, {x, -2.5f, z}, {0.35f, 5, 0.35f}, Color::FromBytes(90, 70, 50));
    Solid(*root, {width, 0.3f, length}, {0, -0.15f, length * 0.5f});
    return root;
}

GameObject* WorldObjectTemplates::Helipad(Scene& s) {
    GameObject* root = Root(s, "Helipad");
    root->layer = layers::kGround;
    LowPoly::Part(*root, "Pad", Shape::Cylinder, {0, 0.1f, 0}, {18, 0.2f, 18}, Color::FromBytes(70, 74, 80));
    // Stacked discs draw the ring: each is 2 cm higher than the one before, with tops at 0.2, 0.22
    // and 0.24, since equal heights would flicker. The inner disc of 12.6 on the ring of 14 leaves
    // a band 0.7 wide.
    LowPoly::Part(*root, "Ring", Shape::Cylinder, {0, 0.12f, 0}, {14, 0.2f, 14}, Color::FromBytes(250, 250, 250));
    LowPoly::Part(*root, "Inner", Shape::Cylinder, {0, 0.14f, 0}, {12.6f, 0.2f, 12.6f}, Color::FromBytes(70, 74, 80));
    LowPoly::Part(*root, "H1", Shape::Box, {-2, 0.2f, 0}, {0.8f, 0.05f, 5}, Color::FromBytes(250, 220, 40));
    LowPoly::Part(*root, "H2", Shape::Box, {2, 0.2f, 0}, {0.8f, 0.05f, 5}, Color::FromBytes(250, 220, 40));
    LowPoly::Part(*root, "H3", Shape::Box, {0, 0.2f, 0}, {4, 0.05f, 0.8f}, Color::FromBytes(250, 220, 40));
    // The landing surface is a flat box whose top matches the pad's at 0.2. Being square, it
    // reaches past the round edge at the corners.
    Solid(*root, {18, 0.2f, 18}, {0, 0.1f, 0});
    return root;
}

GameObject* WorldObjectTemplates::Bomb(Scene& s) {
    GameObject* root = Root(s, "Bomb", "Bomb");
    LowPoly::Part(*root, "Shell", Shape::Sphere, {0, 1, 0}, {2, 2, 2}, Color::FromBytes(40, 40, 44));
    LowPoly::Part(*root, "Fuse", Shape::Cylinder, {0, 2.1f, 0}, {0.2f, 0.5f, 0.2f}, Color::FromBytes(200, 180, 140));
    LowPoly::Part(*root, "Spark", Shape::Sphere, {0, 2.45f, 0}, {0.3f, 0.3f, 0.3f}, LowPoly::Glow(Color::FromBytes(255, 150, 40)));
    // Matches the shell, a sphere of diameter 2 resting on the origin; the fuse and spark above it
    // do not collide. WeaponTemplates::Target relies on this collider and adds none of its own.
    auto* c = root->AddComponent<SphereCollider>();
    c->SetRadius(1);
    c->SetCenter({0, 1, 0});
    return root;
}

// The origin is the middle of the disc, so the caller has to lift the coin off the ground. The
// turn about x stands the disc upright.
GameObject* WorldObjectTemplates::Coin(Scene& s) {
    GameObject* root = Root(s, "Coin", "Coin");
    LowPoly::Part(*root, "Disc", Shape::Cylinder, {}, {1.0f, 0.12f, 1.0f}, LowPoly::Glow(Color::FromBytes(255, 200, 30)), {90, 0, 0});
    // Wider than the disc's radius of 0.5, so a near miss still collects the coin.
    Trigger(*root, 0.8f);
    root->AddComponent<isles::Coin>()->CointAmount = 50;
    return root;
}

GameObject* WorldObjectTemplates::Boost(Scene& s) {
    GameObject* root = Root(s, "Boost", "Boost");
    LowPoly::Part(*root, "Orb", Shape::Sphere, {}, {1.4f, 1.4f, 1.4f}, LowPoly::Glow(Color::FromBytes(40, 200, 255)));
    LowPoly::Part(*root, "Arrow", Shape::Cone, {0, -0.3f, 0}, {0.8f, 0.9f, 0.3f}, LowPoly::Glow(Color::white()));
    Trigger(*root, 1.5f);
    // A boost pickup respawns like a coin.
    root->AddComponent<isles::Coin>()->IsBoost = true;
    return root;
}

// Has a look and a trigger but no component that reacts to it, and keeps the "Untagged" tag, so
// the reaction must come from elsewhere.
GameObject* WorldObjectTemplates::Card(Scene& s) {
    GameObject* root = Root(s, "Card");
    LowPoly::Part(*root, "Face", Shape::Box, {}, {1.0f, 1.4f, 0.05f}, LowPoly::Patterned(Color::FromBytes(250, 250, 250), Color::FromBytes(140, 60, 200), TexturePattern::Checker, {2, 3}));
    Trigger(*root, 1.2f);
    return root;
}

// A gate for the eye alone: it has no collider or trigger, so cars cannot hit the posts and
// passing through is not detected here. The opening is 9.6 m wide between the posts.
GameObject* WorldObjectTemplates::CheckpointMarker(Scene& s, bool finish) {
    GameObject* root = Root(s, finish ? "FinishGate" : "CheckpointGate");
    Color c = finish ? Color::white() : Color::FromBytes(255, 220, 40);
    auto material = finish ? LowPoly::Patterned(Color::white(), Color::black(), TexturePattern::Checker, {8, 1}) : LowPoly::Glow(c);
    LowPoly::Part(*root, "PostL", Shape::Cylinder, {-5, 3, 0}, {0.4f, 6, 0.4f}, material);
    LowPoly::Part(*root, "PostR", Shape::Cylinder, {5, 3, 0}, {0.4f, 6, 0.4f}, material);
    // At 10.4 wide, the banner ends flush with the outer sides of the posts, whose centres are at
    // 5 and radius is 0.2.
    LowPoly::Part(*root, "Banner", Shape::Box, {0, 6, 0}, {10.4f, 0.8f, 0.2f}, material);
    return root;
}

// Purely visual, with nothing to bump into or trigger. The 12 m beam makes the 6 m wide pad
// visible from afar.
GameObject* WorldObjectTemplates::EntryMarker(Scene& s) {
    GameObject* root = Root(s, "EntryMarker");
    LowPoly::Part(*root, "Pad", Shape::Cylinder, {0, 0.05f, 0}, {6, 0.1f, 6}, LowPoly::Ghost(Color::FromBytes(255, 200, 40)));
    LowPoly::Part(*root, "Beam", Shape::Cylinder, {0, 6, 0}, {1.2f, 12, 1.2f}, LowPoly::Ghost(Color::FromBytes(255, 220, 80)));
    return root;
}

}  // namespace isles

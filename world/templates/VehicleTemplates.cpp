/*
 * Builds every vehicle model from simple shapes and hands it over ready to drive. A family helper
 * (car, trailer, bike, hull, fuselage or helicopter) creates the VehicleBuilder and the shared
 * parts, and the model's own function adds its trim at fixed coordinates. BareShape picks that
 * function, BuildShape adds the grapple component, and Build then attaches the drive, which needs
 * the finished Rigidbody and wheels. Sizes and marker names are therefore a contract: the drive
 * code finds some parts by name and reads their positions and scale.
 */
#include "world/templates/VehicleTemplates.h"

#include <algorithm>

#include "characters/GrappleDetect.h"
#include "world/templates/HullBoatTemplate.h"
#include "world/templates/VehicleBuilder.h"
#include "world/templates/VehicleDrives.h"

namespace isles {
namespace {

// Colours shared by all the templates below; the head and tail light colours are passed through
// Glow where they are used.
const Color kGlass = Color::FromBytes(52, 70, 86);
const Color kChrome = Color::FromBytes(200, 204, 210);
const Color kBlack = Color::FromBytes(30, 30, 34);
const Color kHead = Color::FromBytes(255, 246, 200);
const Color kTail = Color::FromBytes(220, 30, 30);

// A road car: chassis, cabin with glass, lights, four wheels, two seats with doors.
struct CarShape {
    // Filled by position, so the order matters and a swapped pair still compiles. Chassis and
    // cabin are heights, cabinShift moves the cabin along z (positive is forward) and wheel is the
    // tyre radius. Length comes first here, while the size vectors run width, height, length.
    float length, width, chassis, cabin, cabinLength, cabinShift, wheel;
    Color paint;
};

// Stacks the car upward from the wheel radius. For the sedan, radius 0.34 gives clearance 0.204,
// the chassis fills 0.204 to 0.804 and the cabin 0.804 to 1.404. A larger wheel lifts the whole
// body, and trim that callers place at fixed heights doesn't follow.
VehicleBuilder Car(Scene& s, VehicleModel m, const CarShape& c, bool doors = true) {
    float clearance = c.wheel * 0.6f;
    VehicleBuilder b(s, m, {c.width, c.chassis + c.cabin, c.length}, clearance);
    GameObject& body = b.body();
    float base = clearance + c.chassis * 0.5f;
    LowPoly::Part(body, "Chassis", Shape::Box, {0, base, 0}, {c.width, c.chassis, c.length}, c.paint);
    float cabinY = clearance + c.chassis + c.cabin * 0.5f;
    LowPoly::Part(body, "Cabin", Shape::Box, {0, cabinY, c.cabinShift}, {c.width * 0.86f, c.cabin, c.cabinLength}, c.paint);
    LowPoly::Part(body, "Windscreen", Shape::Box, {0, cabinY, c.cabinShift + c.cabinLength * 0.5f},
               {c.width * 0.8f, c.cabin * 0.78f, 0.06f}, kGlass);
    // One box runs right through the cabin. At 0.88 of the car's width against the cabin's 0.86 it
    // shows on both sides, while its shorter length keeps its ends hidden inside.
    LowPoly::Part(body, "SideWindows", Shape::Box, {0, cabinY + 0.05f, c.cabinShift}, {c.width * 0.88f, c.cabin * 0.55f, c.cabinLength * 0.8f}, kGlass);
    for (float x : {-1.f, 1.f}) {
        LowPoly::Part(body, x < 0 ? "HeadlightL" : "HeadlightR", Shape::Box, {x * c.width * 0.33f, base + 0.1f, c.length * 0.5f},
                   {0.32f, 0.16f, 0.05f}, LowPoly::Glow(kHead));
        LowPoly::Part(body, x < 0 ? "TaillightL" : "TaillightR", Shape::Box, {x * c.width * 0.36f, base + 0.1f, -c.length * 0.5f},
                   {0.3f, 0.14f, 0.05f}, LowPoly::Glow(kTail));
    }
    // Wheel centres sit 0.12 inside the body's sides, and 1.3 radii in from each end so the tyre
    // stops 0.3 radii short of the bumper. The sedan gets wx 0.78 and wz 1.858. Using the radius
    // as the centre height puts the tyres on y 0.
    float wx = c.width * 0.5f - 0.12f, wz = c.length * 0.5f - c.wheel * 1.3f;
    b.Wheel("WheelFL", {-wx, c.wheel, wz}, c.wheel, 0.28f, kChrome);
    b.Wheel("WheelFR", {wx, c.wheel, wz}, c.wheel, 0.28f, kChrome);
    b.Wheel("WheelRL", {-wx, c.wheel, -wz}, c.wheel, 0.28f, kChrome);
    b.Wheel("WheelRR", {wx, c.wheel, -wz}, c.wheel, 0.28f, kChrome);
    // The hips sit low enough that the head stays under the roof, never below the floor.
    constexpr float kSittingHeight = 1.0f;
    // The lower of two limits wins, 0.1 above the chassis or 1.0 below the roof, and then the
    // floor limit overrides both. The sedan takes the roof limit, 1.404 - 1.0 = 0.404; the tall
    // van takes the chassis limit, 1.028. If chassis and cabin together were under 1.12, the floor
    // would win and the head would no longer fit.
    float seatY = std::max(clearance + 0.12f, std::min(clearance + c.chassis + 0.1f, clearance + c.chassis + c.cabin - kSittingHeight));
    b.Seat("Driver", {-c.width * 0.22f, seatY, c.cabinShift}, -1, doors, {0.2f, 0.35f, 0.45f}, 0.35f);
    b.Seat("Passenger", {c.width * 0.22f, seatY, c.cabinShift}, 1, doors, {0.2f, 0.3f, 0.3f}, 0.35f);
    b.Spots(5.5f, 1.6f);
    return b;
}

GameObject* Hatchback(Scene& s) {
    return Car(s, VehicleModel::Hatchback, {3.8f, 1.7f, 0.6f, 0.65f, 2.2f, -0.3f, 0.32f, Color::FromBytes(240, 200, 40)}).root();
}

GameObject* Sedan(Scene& s) {
    auto b = Car(s, VehicleModel::Sedan, {4.6f, 1.8f, 0.6f, 0.6f, 2.3f, -0.1f, 0.34f, Color::FromBytes(60, 110, 200)});
    // The 2.31 is half the 4.6 length plus 0.01, which keeps the grille just proud of the nose;
    // change both together.
    LowPoly::Part(b.body(), "Grille", Shape::Box, {0, 0.6f, 2.31f}, {1.0f, 0.25f, 0.04f}, kChrome);
    return b.root();
}

GameObject* SportsCar(Scene& s) {
    auto b = Car(s, VehicleModel::SportsCar, {4.4f, 1.9f, 0.5f, 0.7f, 1.7f, -0.4f, 0.33f, Color::FromBytes(220, 30, 30)});
    // The wing is 0.4 deep around z -2.0, so its rear edge ends flush with the tail at -2.2.
    LowPoly::Part(b.body(), "SpoilerWing", Shape::Box, {0, 1.35f, -2.0f}, {1.8f, 0.06f, 0.4f}, kBlack);
    LowPoly::Part(b.body(), "SpoilerStandL", Shape::Box, {-0.6f, 1.15f, -2.0f}, {0.06f, 0.35f, 0.2f}, kBlack);
    LowPoly::Part(b.body(), "SpoilerStandR", Shape::Box, {0.6f, 1.15f, -2.0f}, {0.06f, 0.35f, 0.2f}, kBlack);
    return b.root();
}

GameObject* Pickup(Scene& s) {
    auto b = Car(s, VehicleModel::Pickup, {5.2f, 2.0f, 0.8f, 0.75f, 1.9f, 0.9f, 0.42f, Color::FromBytes(90, 130, 70)});
    // The cabin is shifted 0.9 forward and ends at z -0.05, so the walls, from -2.5 to -0.1, run
    // behind it and the gate closes the bed at the tail, -2.6. The walls and gate repeat the
    // body's colour by value, so a repaint has to change all four.
    LowPoly::Part(b.body(), "BedWallL", Shape::Box, {-0.95f, 1.55f, -1.3f}, {0.1f, 0.45f, 2.4f}, Color::FromBytes(90, 130, 70));
    LowPoly::Part(b.body(), "BedWallR", Shape::Box, {0.95f, 1.55f, -1.3f}, {0.1f, 0.45f, 2.4f}, Color::FromBytes(90, 130, 70));
    LowPoly::Part(b.body(), "BedGate", Shape::Box, {0, 1.55f, -2.55f}, {2.0f, 0.45f, 0.1f}, Color::FromBytes(90, 130, 70));
    return b.root();
}

GameObject* Van(Scene& s) {
    auto b = Car(s, VehicleModel::Van, {5.0f, 2.0f, 0.7f, 1.3f, 3.8f, -0.5f, 0.38f, Color::FromBytes(236, 236, 236)});
    // Slightly wider than the 2.0 body, so a single box draws the stripe on both sides.
    LowPoly::Part(b.body(), "Stripe", Shape::Box, {0, 1.3f, -0.5f}, {2.02f, 0.25f, 3.6f}, Color::FromBytes(230, 120, 30));
    return b.root();
}

GameObject* PoliceCar(Scene& s) {
    // Passing the PoliceCar model is what makes the builder tag the root "CopCar"; the paint and
    // light bar play no part in it.
    auto b = Car(s, VehicleModel::PoliceCar, {4.7f, 1.85f, 0.6f, 0.6f, 2.3f, -0.1f, 0.34f, Color::FromBytes(24, 30, 60)});
    LowPoly::Part(b.body(), "DoorPanelL", Shape::Box, {-0.93f, 0.7f, -0.1f}, {0.02f, 0.5f, 1.8f}, Color::white());
    LowPoly::Part(b.body(), "DoorPanelR", Shape::Box, {0.93f, 0.7f, -0.1f}, {0.02f, 0.5f, 1.8f}, Color::white());
    LowPoly::Part(b.body(), "LightBarRed", Shape::Box, {-0.3f, 1.55f, -0.1f}, {0.55f, 0.14f, 0.3f}, LowPoly::Glow(Color::FromBytes(255, 40, 40)));
    LowPoly::Part(b.body(), "LightBarBlue", Shape::Box, {0.3f, 1.55f, -0.1f}, {0.55f, 0.14f, 0.3f}, LowPoly::Glow(Color::FromBytes(40, 90, 255)));
    return b.root();
}

GameObject* Truck(Scene& s) {
    const Color paint = Color::FromBytes(200, 80, 30);
    // Uses the builder directly, because Car lays out two axles under a full-length body. The
    // solid box still spans the full 6.5 length up to y 3.2, so it also covers the space above the
    // open frame behind the cab.
    VehicleBuilder b(s, VehicleModel::Truck, {2.5f, 2.6f, 6.5f}, 0.6f);
    GameObject& body = b.body();
    LowPoly::Part(body, "Chassis", Shape::Box, {0, 0.9f, 0}, {2.3f, 0.5f, 6.5f}, kBlack);
    LowPoly::Part(body, "Cab", Shape::Box, {0, 2.1f, 2.2f}, {2.5f, 2.0f, 2.1f}, paint);
    LowPoly::Part(body, "Windscreen", Shape::Box, {0, 2.5f, 3.26f}, {2.2f, 0.9f, 0.06f}, kGlass);
    LowPoly::Part(body, "Exhaust", Shape::Cylinder, {1.1f, 3.1f, 1.05f}, {0.18f, 1.6f, 0.18f}, kChrome);
    LowPoly::Part(body, "FifthWheel", Shape::Cylinder, {0, 1.2f, -1.8f}, {1.2f, 0.12f, 1.2f}, Color::FromBytes(60, 60, 60));
    for (float x : {-1.f, 1.f}) LowPoly::Part(body, "Headlight", Shape::Box, {x * 0.9f, 1.3f, 3.26f}, {0.35f, 0.2f, 0.05f}, LowPoly::Glow(kHead));
    // The axle's z picks the name: 2.3 is front (F), -1.2 is above -2 and so middle (M), and -2.6
    // is rear (R). Moving an axle across 0 or -2 would rename its wheels and could give two axles
    // the same names.
    for (float z : {2.3f, -1.2f, -2.6f}) {
        b.Wheel(z > 0 ? "WheelFL" : (z > -2 ? "WheelML" : "WheelRL"), {-1.1f, 0.55f, z}, 0.55f, 0.4f, kChrome);
        b.Wheel(z > 0 ? "WheelFR" : (z > -2 ? "WheelMR" : "WheelRR"), {1.1f, 0.55f, z}, 0.55f, 0.4f, kChrome);
    }
    // Directly above the fifth wheel plate and between the two rear axles, so a coupled trailer's
    // weight bears on both of them. Trailers carry a marker of the same name at the tip of their
    // drawbar.
    LowPoly::Marker(*b.root(), "Hitch", {0, 1.25f, -1.8f});
    b.Seat("Driver", {-0.55f, 1.7f, 2.2f}, -1, true, {0.2f, 0.35f, 0.45f}, 0.45f);
    b.Seat("Passenger", {0.55f, 1.7f, 2.2f}, 1, true, {0.2f, 0.3f, 0.3f}, 0.45f);
    b.Spots(9, 3);
    return b.root();
}

GameObject* Buggy(Scene& s) {
    const Color paint = Color::FromBytes(255, 120, 180);
    VehicleBuilder b(s, VehicleModel::Buggy, {1.8f, 1.3f, 3.4f}, 0.35f);
    GameObject& body = b.body();
    LowPoly::Part(body, "Tub", Shape::Box, {0, 0.6f, 0}, {1.5f, 0.45f, 3.0f}, paint);
    LowPoly::Part(body, "Nose", Shape::Wedge, {0, 0.82f, 1.3f}, {1.4f, 0.3f, 0.6f}, paint, {0, 180, 0});
    for (float x : {-0.65f, 0.65f})
        for (float z : {-0.5f, 0.5f}) LowPoly::Part(body, "RollBar", Shape::Cylinder, {x, 1.3f, z}, {0.08f, 1.1f, 0.08f}, kChrome);
    // Sized to cap the four bars: they stand 1.3 apart across and 1.0 apart along, and adding one
    // bar thickness of 0.08 gives 1.38 by 1.08. The bars are 1.1 tall around y 1.3, so they end at
    // 1.85, the middle of this piece.
    LowPoly::Part(body, "RollTop", Shape::Box, {0, 1.85f, 0}, {1.38f, 0.08f, 1.08f}, kChrome);
    LowPoly::Part(body, "Engine", Shape::Box, {0, 0.95f, -1.2f}, {0.8f, 0.4f, 0.6f}, Color::FromBytes(70, 70, 70));
    b.Wheel("WheelFL", {-0.95f, 0.45f, 1.1f}, 0.45f, 0.4f, kChrome);
    b.Wheel("WheelFR", {0.95f, 0.45f, 1.1f}, 0.45f, 0.4f, kChrome);
    // The rear tyres are larger, so their centres are higher too; each centre height must equal
    // its own radius for all four to touch the ground.
    b.Wheel("WheelRL", {-0.95f, 0.5f, -1.1f}, 0.5f, 0.5f, kChrome);
    b.Wheel("WheelRR", {0.95f, 0.5f, -1.1f}, 0.5f, 0.5f, kChrome);
    b.Seat("Driver", {-0.35f, 0.8f, 0}, -1, false, {0.2f, 0.35f, 0.45f}, 0.3f);
    b.Seat("Passenger", {0.35f, 0.8f, 0}, 1, false, {0.2f, 0.3f, 0.3f}, 0.3f);
    b.Spots(5, 1.6f);
    return b.root();
}

GameObject* Muscle(Scene& s) {
    // This is the lowest roof among the models made by Car, at 1.366. The driver's seat lands at
    // 0.366, only 0.03 above the floor limit, so there is little room to flatten the cabin
    // further.
    auto b = Car(s, VehicleModel::Muscle, {5.0f, 1.95f, 0.65f, 0.5f, 1.9f, -0.7f, 0.36f, Color::FromBytes(20, 20, 24)});
    LowPoly::Part(b.body(), "RaceStripe", Shape::Box, {0, 1.02f, 0}, {0.5f, 0.02f, 5.02f}, Color::FromBytes(250, 250, 250));
    LowPoly::Part(b.body(), "Scoop", Shape::Box, {0, 1.1f, 1.3f}, {0.6f, 0.18f, 0.8f}, kChrome);
    return b.root();
}

// Trailers: a frame on wheels with a hitch at the front.
VehicleBuilder TrailerFrame(Scene& s, VehicleModel m, float length, Color paint) {
    // The solid box covers just the frame, and the drawbar reaches 1.2 past its front with the
    // hitch at the tip. For length 9 the frame ends at z 4.5 and the hitch is at 5.7. There are no
    // seats, hence no exits or hand targets.
    VehicleBuilder b(s, m, {2.4f, 0.5f, length}, 0.6f);
    LowPoly::Part(b.body(), "Frame", Shape::Box, {0, 0.85f, 0}, {2.3f, 0.3f, length}, paint);
    LowPoly::Part(b.body(), "Drawbar", Shape::Box, {0, 0.85f, length * 0.5f + 0.6f}, {0.25f, 0.2f, 1.2f}, kBlack);
    LowPoly::Marker(*b.root(), "Hitch", {0, 1.2f, length * 0.5f + 1.2f});
    LowPoly::Marker(*b.root(), "CargoSpot", {0, 1.1f, 0});
    // Two axles 1.2 apart, behind the middle; length 9 puts them at z -2.7 and -1.5. Both use the
    // names WheelL and WheelR, so a name alone doesn't tell the axles apart.
    for (float z : {-length * 0.3f, -length * 0.3f + 1.2f}) {
        b.Wheel("WheelL", {-1.05f, 0.5f, z}, 0.5f, 0.35f, kChrome);
        b.Wheel("WheelR", {1.05f, 0.5f, z}, 0.5f, 0.35f, kChrome);
    }
    b.Spots(8, 3);
    return b;
}

GameObject* CargoTrailer(Scene& s) {
    auto b = TrailerFrame(s, VehicleModel::CargoTrailer, 9, kBlack);
    // The 9.0 repeats the length given to TrailerFrame, and the box's underside at y 1.0 meets the
    // top of the frame.
    LowPoly::Part(b.body(), "Box", Shape::Box, {0, 2.5f, 0}, {2.5f, 3.0f, 9.0f},
               LowPoly::Patterned(Color::FromBytes(230, 230, 225), Color::FromBytes(190, 40, 40), TexturePattern::Stripes, {1, 4}));
    return b.root();
}

GameObject* FlatbedTrailer(Scene& s) {
    auto b = TrailerFrame(s, VehicleModel::FlatbedTrailer, 8, Color::FromBytes(60, 90, 160));
    // The deck's top, 1.11, is level within a centimetre with the CargoSpot marker at 1.1, so
    // cargo placed there stands on the planks.
    LowPoly::Part(b.body(), "Deck", Shape::Box, {0, 1.05f, 0}, {2.4f, 0.12f, 8.0f},
               LowPoly::Patterned(Color::FromBytes(150, 110, 70), Color::FromBytes(110, 80, 50), TexturePattern::Planks, {1, 4}));
    for (float z : {-3.5f, 0.f, 3.5f}) LowPoly::Part(b.body(), "Stake", Shape::Box, {-1.15f, 1.5f, z}, {0.1f, 0.8f, 0.1f}, kBlack);
    return b.root();
}

GameObject* BoatTrailer(Scene& s) {
    auto b = TrailerFrame(s, VehicleModel::BoatTrailer, 6, Color::FromBytes(180, 180, 185));
    for (float x : {-0.6f, 0.6f}) LowPoly::Part(b.body(), "Bunk", Shape::Box, {x, 1.15f, 0}, {0.18f, 0.18f, 5.0f}, Color::FromBytes(40, 40, 40));
    // Stands at z 2.7 to 2.9, ahead of the bunks, which end at 2.5.
    LowPoly::Part(b.body(), "Winch", Shape::Box, {0, 1.4f, 2.8f}, {0.3f, 0.6f, 0.2f}, Color::FromBytes(60, 60, 60));
    return b.root();
}

// A bike wheel's hard point and tyre; the motorbike drive makes its suspension at this point and
// takes the tyre's size for the wheel radius.
void BikeWheel(GameObject& root, const char* name, Vector3 at, float radius, float width) {
    // The names are load-bearing. BikeValues finds the wheel under the root and halves the x scale
    // of its "Tyre" child, so 0.66 becomes radius 0.33; if either wheel is missing, the setup
    // keeps its default geometry. AdoptTyres later moves this object under the spinning wheel
    // mesh, so after Build it may no longer be a direct child of the root.
    GameObject* w = LowPoly::Marker(root, name, at);
    LowPoly::Part(*w, "Tyre", Shape::Cylinder, {}, {radius * 2, width, radius * 2}, Color::FromBytes(28, 28, 30), {0, 0, 90});
    LowPoly::Part(*w, "Rim", Shape::Cylinder, {}, {radius * 1.1f, width * 1.04f, radius * 1.1f}, kChrome, {0, 0, 90});
}

// Motorbikes: frame, tank, seat, two in-line wheels, rider and pillion. The solid box sits between
// the wheels and clear of their centres, so the wheel rays never start inside it.
GameObject* Bike(Scene& s, VehicleModel m, Color paint, float wheel, bool dirt) {
    // A clearance of 1.15 radii puts the box's underside above the wheel centres, 0.38 against
    // 0.33 on the street bike. Its ends at z 0.75 and -0.75 also stop short of the wheels at 0.95
    // and -0.85.
    VehicleBuilder b(s, m, {0.5f, 0.7f, 1.5f}, wheel * 1.15f);
    GameObject& body = b.body();
    // Height of the frame's middle, from which the other body parts and the seats are measured, so
    // a larger wheel raises the bike as a whole: 0.68 for radius 0.33, 0.73 for 0.38.
    float y = wheel + 0.35f;
    LowPoly::Part(body, "Frame", Shape::Box, {0, y, 0}, {0.25f, 0.35f, 1.3f}, kBlack);
    LowPoly::Part(body, "Tank", Shape::Box, {0, y + 0.3f, 0.25f}, {0.42f, 0.3f, 0.6f}, paint);
    LowPoly::Part(body, "Seat", Shape::Box, {0, y + 0.22f, -0.45f}, {0.34f, 0.12f, 0.8f}, kBlack);
    LowPoly::Part(body, "Fork", Shape::Box, {0, y, 0.8f}, {0.12f, 0.8f, 0.12f}, kChrome, {-25, 0, 0});
    LowPoly::Part(body, "Handlebar", Shape::Cylinder, {0, y + 0.45f, 0.65f}, {0.06f, 0.75f, 0.06f}, kChrome, {0, 0, 90});
    LowPoly::Part(body, "Headlight", Shape::Sphere, {0, y + 0.3f, 0.9f}, {0.2f, 0.2f, 0.12f}, LowPoly::Glow(kHead));
    // Measured from the top of the tyre, not from y: with radius 0.38 the tyre ends at 0.76 and
    // the fender's underside is at 0.79, leaving a 0.03 gap.
    if (dirt) LowPoly::Part(body, "Fender", Shape::Box, {0, wheel * 2 + 0.05f, 0.95f}, {0.2f, 0.04f, 0.5f}, paint);
    else LowPoly::Part(body, "Fairing", Shape::Wedge, {0, y + 0.15f, 0.75f}, {0.5f, 0.5f, 0.4f}, paint, {0, 180, 0});
    BikeWheel(*b.root(), "WheelFront", {0, wheel, 0.95f}, wheel, dirt ? 0.18f : 0.14f);
    BikeWheel(*b.root(), "WheelRear", {0, wheel, -0.85f}, wheel, 0.2f);
    // The rider's hands reach 0.9 forward to z 0.6, close to the handlebar at 0.65, while the
    // pillion's end at -0.6, still behind the rider. The two use opposite sides, so their exit
    // spots don't coincide.
    b.Seat("Driver", {0, y + 0.3f, -0.3f}, -1, false, {0.32f, 0.35f, 0.9f}, 0.5f);
    b.Seat("Passenger", {0, y + 0.35f, -0.8f}, 1, false, {0.2f, 0.1f, 0.2f}, 0.45f);
    LowPoly::Marker(*b.root(), "CentreOfMass", {0, wheel, 0});
    b.Spots(4, 1.4f);
    return b.root();
}

// Boats: a hull on the water line, a console and seats.
VehicleBuilder Hull(Scene& s, VehicleModel m, Vector3 size, Color paint, Color deck) {
    // The negative clearance sinks the bottom 0.4 below the root, making the root's y 0 the water
    // line. The boat drive applies buoyancy at the root, so moving this offset changes how deep
    // the hull sits.
    VehicleBuilder b(s, m, size, -0.4f);
    GameObject& body = b.body();
    // Hull and bow share the length without a gap: the hull runs from -0.5 to 0.34 of it and the
    // bow from 0.34 to 0.5. At 6.5 long they meet at z 2.21. The hull's top, 0.7 of the height, is
    // also the deck's level.
    LowPoly::Part(body, "Hull", Shape::Box, {0, -0.4f + size.y * 0.35f, -size.z * 0.08f}, {size.x, size.y * 0.7f, size.z * 0.84f}, paint);
    LowPoly::Part(body, "Bow", Shape::Wedge, {0, -0.4f, size.z * 0.42f}, {size.x, size.y * 0.7f, size.z * 0.16f}, paint, {0, 180, 0});
    LowPoly::Part(body, "Deck", Shape::Box, {0, -0.4f + size.y * 0.7f, -size.z * 0.08f}, {size.x * 0.92f, 0.06f, size.z * 0.8f}, deck);
    LowPoly::Marker(*b.root(), "WaterLine", {0, 0, 0});
    return b;
}

GameObject* Speedboat(Scene& s) {
    auto b = Hull(s, VehicleModel::Speedboat, {2.4f, 1.2f, 6.5f}, Color::white(), Color::FromBytes(30, 120, 200));
    LowPoly::Part(b.body(), "Windscreen", Shape::Box, {0, 0.65f, 0.6f}, {2.0f, 0.45f, 0.06f}, kGlass, {-20, 0, 0});
    LowPoly::Part(b.body(), "Outboard", Shape::Box, {0, 0.3f, -3.0f}, {0.45f, 0.9f, 0.5f}, kBlack);
    // The deck lies at -0.4 + 1.2 * 0.7 = 0.44, so the seats at 0.5 are just above it; a change of
    // hull height needs new seat heights.
    b.Seat("Driver", {-0.45f, 0.5f, 0}, -1, false, {0.2f, 0.3f, 0.4f}, 0.35f);
    b.Seat("Passenger", {0.45f, 0.5f, 0}, 1, false, {0.2f, 0.3f, 0.3f}, 0.35f);
    b.Spots(7, 2.5f);
    return b.root();
}

GameObject* JetSki(Scene& s) {
    auto b = Hull(s, VehicleModel::JetSki, {1.1f, 0.8f, 3.0f}, Color::FromBytes(250, 210, 30), kBlack);
    LowPoly::Part(b.body(), "Saddle", Shape::Box, {0, 0.35f, -0.4f}, {0.45f, 0.2f, 1.2f}, kBlack);
    LowPoly::Part(b.body(), "Handlebar", Shape::Cylinder, {0, 0.6f, 0.5f}, {0.06f, 0.7f, 0.06f}, kChrome, {0, 0, 90});
    // Both riders sit on the centre line, one behind the other. The driver's hands reach 0.7
    // forward from z -0.2, exactly to the handlebar's 0.5.
    b.Seat("Driver", {0, 0.5f, -0.2f}, -1, false, {0.3f, 0.2f, 0.7f}, 0.4f);
    b.Seat("Passenger", {0, 0.55f, -0.75f}, 1, false, {0.2f, 0.1f, 0.2f}, 0.4f);
    b.Spots(4.5f, 1.5f);
    return b.root();
}

GameObject* FishingBoat(Scene& s) {
    auto b = Hull(s, VehicleModel::FishingBoat, {3.4f, 1.8f, 9.0f}, Color::FromBytes(40, 90, 60), Color::FromBytes(170, 130, 90));
    LowPoly::Part(b.body(), "Wheelhouse", Shape::Box, {0, 1.9f, 1.2f}, {2.4f, 2.0f, 2.6f}, Color::white());
    LowPoly::Part(b.body(), "Windows", Shape::Box, {0, 2.3f, 2.52f}, {2.2f, 0.6f, 0.04f}, kGlass);
    LowPoly::Part(b.body(), "Mast", Shape::Cylinder, {0, 4.0f, -1.8f}, {0.15f, 4.5f, 0.15f}, Color::FromBytes(200, 200, 200));
    LowPoly::Part(b.body(), "Boom", Shape::Cylinder, {0, 3.0f, -3.0f}, {0.1f, 2.6f, 0.1f}, Color::FromBytes(200, 200, 200), {90, 0, 0});
    b.Seat("Driver", {-0.5f, 1.3f, 1.2f}, -1, false, {0.2f, 0.35f, 0.45f}, 0.4f);
    b.Seat("Passenger", {0.5f, 1.3f, 1.2f}, 1, false, {0.2f, 0.3f, 0.3f}, 0.4f);
    // Both values count from the solid box, not from the wheelhouse or mast. The box ends at y 1.4
    // and z -4.5, so the follow camera stands at y 5.4 and z -14.5.
    b.Spots(10, 4);
    return b.root();
}

// Aircraft: fuselage, wings, tail, propeller or jet nozzle, landing gear or floats.
VehicleBuilder Fuselage(Scene& s, VehicleModel m, float length, float span, Color paint, float clearance) {
    // The solid box wraps the fuselage alone. With a span of 11 each wing reaches 4.7 beyond it,
    // and the exit spots, 0.9 from the box, come out under the wings.
    VehicleBuilder b(s, m, {1.6f, 1.7f, length}, clearance);
    GameObject& body = b.body();
    float y = clearance + 0.85f;
    LowPoly::Part(body, "Fuselage", Shape::Capsule, {0, y, 0}, {1.5f, length, 1.6f}, paint, {90, 0, 0});
    LowPoly::Part(body, "Canopy", Shape::Sphere, {0, y + 0.6f, length * 0.18f}, {1.0f, 0.8f, 1.8f}, kGlass);
    LowPoly::Part(body, "Wing", Shape::Box, {0, y, length * 0.05f}, {span, 0.14f, 1.8f}, paint);
    LowPoly::Part(body, "Tailplane", Shape::Box, {0, y + 0.2f, -length * 0.45f}, {span * 0.35f, 0.1f, 0.9f}, paint);
    LowPoly::Part(body, "Fin", Shape::Box, {0, y + 1.0f, -length * 0.45f}, {0.1f, 1.6f, 1.1f}, paint);
    // Navigation lights follow the aviation rule: red on the left wing tip, green on the right.
    LowPoly::Part(body, "WingTipL", Shape::Box, {-span * 0.5f, y, length * 0.05f}, {0.2f, 0.16f, 0.5f}, LowPoly::Glow(Color::FromBytes(255, 40, 40)));
    LowPoly::Part(body, "WingTipR", Shape::Box, {span * 0.5f, y, length * 0.05f}, {0.2f, 0.16f, 0.5f}, LowPoly::Glow(Color::FromBytes(40, 220, 60)));
    // Low in the fuselage, so the pilot's head stays under the canopy.
    b.Seat("Driver", {0, y - 0.05f, length * 0.2f}, -1, false, {0.2f, 0.3f, 0.4f}, 0.35f);
    b.Seat("Passenger", {0, y - 0.05f, length * 0.05f}, 1, false, {0.2f, 0.3f, 0.3f}, 0.35f);
    b.Spots(12, 3.5f);
    return b;
}

// Takes z before y. The marker hangs on the root as a pivot of its own, so turning it spins hub
// and blade together; the one 2.2 long box is centred on the hub and forms both blades.
void Propeller(VehicleBuilder& b, float z, float y) {
    GameObject* prop = LowPoly::Marker(*b.root(), "Propeller", {0, y, z});
    LowPoly::Part(*prop, "Hub", Shape::Cone, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, kChrome, {90, 0, 0});
    LowPoly::Part(*prop, "Blade", Shape::Box, {0, 0, 0.1f}, {0.2f, 2.2f, 0.05f}, kBlack);
}

void Gear(VehicleBuilder& b, float length) {
    // Each wheel's height equals its radius, so all three touch y 0. The main wheels stand 0.2
    // behind the origin; a centre of mass further back than that would tip the plane onto its
    // tail.
    b.Wheel("WheelNose", {0, 0.3f, length * 0.35f}, 0.3f, 0.2f, kChrome);
    b.Wheel("WheelL", {-1.0f, 0.35f, -0.2f}, 0.35f, 0.25f, kChrome);
    b.Wheel("WheelR", {1.0f, 0.35f, -0.2f}, 0.35f, 0.25f, kChrome);
}

GameObject* Seaplane(Scene& s) {
    auto b = Fuselage(s, VehicleModel::Seaplane, 8, 11, Color::FromBytes(250, 250, 250), 1.1f);
    for (float x : {-1.3f, 1.3f}) {
        LowPoly::Part(b.body(), "Float", Shape::Capsule, {x, -0.1f, 0}, {0.55f, 6.5f, 0.55f}, Color::FromBytes(230, 80, 40), {90, 0, 0});
        LowPoly::Part(b.body(), "Strut", Shape::Box, {x * 0.7f, 0.6f, 0}, {0.08f, 1.3f, 0.1f}, kBlack, {0, 0, x > 0 ? -30.f : 30.f});
    }
    // The height must match the fuselage's middle, clearance + 0.85, here 1.1 + 0.85 = 1.95, and z
    // is 0.2 past the nose at 4. PropPlane follows the same sums with 1.55 and 3.95, so a new
    // clearance or length means new numbers here.
    Propeller(b, 4.2f, 1.95f);
    return b.root();
}

GameObject* PropPlane(Scene& s) {
    auto b = Fuselage(s, VehicleModel::PropPlane, 7.5f, 10, Color::FromBytes(240, 200, 30), 0.7f);
    Propeller(b, 3.95f, 1.55f);
    Gear(b, 7.5f);
    return b.root();
}

GameObject* Jet(Scene& s) {
    auto b = Fuselage(s, VehicleModel::Jet, 12, 8, Color::FromBytes(140, 150, 160), 0.8f);
    // The nozzle is centred 0.2 behind the tail at z -6, and the glowing disc sits at its rear
    // end, -6.6. Both use the fuselage's middle height, 0.8 + 0.85 = 1.65.
    LowPoly::Part(b.body(), "Nozzle", Shape::Cylinder, {0, 1.65f, -6.2f}, {1.0f, 0.8f, 1.0f}, kBlack, {90, 0, 0});
    LowPoly::Part(b.body(), "Afterburner", Shape::Cylinder, {0, 1.65f, -6.6f}, {0.7f, 0.05f, 0.7f}, LowPoly::Glow(Color::FromBytes(255, 140, 40)), {90, 0, 0});
    LowPoly::Part(b.body(), "NoseCone", Shape::Cone, {0, 1.65f, 6.0f}, {0.9f, 1.8f, 0.9f}, Color::FromBytes(60, 60, 70), {90, 0, 0});
    Gear(b, 12);
    return b.root();
}

// Helicopters: cabin, tail boom, main and tail rotors, skids.
VehicleBuilder Heli(Scene& s, VehicleModel m, Color paint, Color stripe) {
    // The box covers the cabin only, z -2.3 to 2.3, while the tail fin reaches back to -6.0. The
    // follow distance of 11 counts from the box, which leaves the camera 7.3 behind the fin.
    VehicleBuilder b(s, m, {2.2f, 2.4f, 4.6f}, 0.4f);
    GameObject& body = b.body();
    LowPoly::Part(body, "Cabin", Shape::Sphere, {0, 1.6f, 0.6f}, {2.2f, 2.3f, 3.8f}, paint);
    LowPoly::Part(body, "Bubble", Shape::Sphere, {0, 1.9f, 1.6f}, {1.8f, 1.5f, 1.8f}, kGlass);
    LowPoly::Part(body, "TailBoom", Shape::Cylinder, {0, 2.0f, -3.2f}, {0.45f, 5.0f, 0.45f}, paint, {90, 0, 0});
    LowPoly::Part(body, "Stripe", Shape::Box, {0, 1.3f, 0.5f}, {2.25f, 0.25f, 2.5f}, stripe);
    LowPoly::Part(body, "TailFin", Shape::Box, {0, 2.6f, -5.6f}, {0.1f, 1.3f, 0.8f}, stripe);
    for (float x : {-0.9f, 0.9f}) LowPoly::Part(body, "Skid", Shape::Cylinder, {x, 0.1f, 0.3f}, {0.12f, 3.6f, 0.12f}, kBlack, {90, 0, 0});
    // Both rotors are markers on the root rather than parts of the body, so each can turn about
    // its own centre without moving the cabin. The mast hangs below this pivot and turns with the
    // blades.
    GameObject* rotor = LowPoly::Marker(*b.root(), "MainRotor", {0, 3.05f, 0.4f});
    LowPoly::Part(*rotor, "Mast", Shape::Cylinder, {0, -0.2f, 0}, {0.2f, 0.4f, 0.2f}, kChrome);
    LowPoly::Part(*rotor, "BladeA", Shape::Box, {0, 0, 0}, {9.5f, 0.05f, 0.3f}, kBlack);
    LowPoly::Part(*rotor, "BladeB", Shape::Box, {0, 0, 0}, {0.3f, 0.05f, 9.5f}, kBlack);
    GameObject* tail = LowPoly::Marker(*b.root(), "TailRotor", {0.3f, 2.3f, -5.6f});
    LowPoly::Part(*tail, "Blades", Shape::Box, {0, 0, 0}, {0.05f, 1.6f, 0.2f}, kBlack);
    b.Seat("Driver", {-0.45f, 1.2f, 1.2f}, -1, true, {0.2f, 0.3f, 0.45f}, 0.4f);
    b.Seat("Passenger", {0.45f, 1.2f, 1.2f}, 1, true, {0.2f, 0.3f, 0.3f}, 0.4f);
    // Shares z 0.4 with the main rotor, so a load hung here pulls straight down below the rotor's
    // centre.
    LowPoly::Marker(*b.root(), "CargoHook", {0, 0.2f, 0.4f});
    b.Spots(11, 4);
    return b;
}

GameObject* Helicopter(Scene& s) { return Heli(s, VehicleModel::Helicopter, Color::FromBytes(30, 60, 140), Color::FromBytes(240, 240, 240)).root(); }

GameObject* RescueHelicopter(Scene& s) {
    auto b = Heli(s, VehicleModel::RescueHelicopter, Color::FromBytes(230, 40, 40), Color::FromBytes(255, 220, 40));
    LowPoly::Part(b.body(), "Winch", Shape::Box, {1.2f, 2.2f, 1.0f}, {0.3f, 0.3f, 0.6f}, kChrome);
    LowPoly::Part(b.body(), "Searchlight", Shape::Sphere, {0, 0.5f, 2.0f}, {0.4f, 0.4f, 0.4f}, LowPoly::Glow(kHead));
    return b.root();
}

// Demo-scene models: the simulated helicopter with its cockpit instruments (the hull boat has
// its own template).
GameObject* SimHelicopter(Scene& s) {
    auto b = Heli(s, VehicleModel::SimHelicopter, Color::FromBytes(60, 80, 50), Color::FromBytes(20, 20, 20));
    GameObject* cockpit = LowPoly::Marker(*b.root(), "Cockpit", {0, 1.5f, 1.9f});
    LowPoly::Part(*cockpit, "Panel", Shape::Box, {0, 0, 0}, {1.6f, 0.5f, 0.1f}, kBlack, {-20, 0, 0});
    const char* gauges[] = {"Altimeter", "AirspeedIndicator", "VerticalSpeedIndicator", "Tachometer", "FuelGauge", "Compass"};
    // The count must match the list of names. Steps of 0.24 from -0.6 end at 0.6, which centres
    // the row on the 1.6 wide panel. The tilt of 70 is 90 less the panel's 20, so the discs lie
    // flat against it, and -0.06 brings them to the pilot's side.
    for (int i = 0; i < 6; ++i)
        LowPoly::Part(*cockpit, gauges[i], Shape::Cylinder, {-0.6f + 0.24f * i, 0.05f, -0.06f}, {0.18f, 0.02f, 0.18f}, Color::white(), {70, 0, 0});
    LowPoly::Marker(*b.root(), "FuelTank", {0, 1.0f, -0.5f});
    return b.root();
}

}  // namespace

// The shape must be complete first, because the drive reads the Rigidbody and, for bikes, the
// wheel positions. SimHelicopter and HullBoat kinds receive no drive here, and a model without a
// shape gives null.
GameObject* VehicleTemplates::Build(Scene& s, VehicleModel m) {
    GameObject* root = BuildShape(s, m);
    if (root) AttachVehicleDrive(*root, VehicleCatalog::Get(m));
    return root;
}

namespace {

// Chooses the shape function for a model. The switch has no default, so a compiler that checks
// enum switches can point out a newly added model that lacks a case.
GameObject* BareShape(Scene& s, VehicleModel m) {
    switch (m) {
        case VehicleModel::Hatchback: return Hatchback(s);
        case VehicleModel::Sedan: return Sedan(s);
        case VehicleModel::SportsCar: return SportsCar(s);
        case VehicleModel::Pickup: return Pickup(s);
        case VehicleModel::Van: return Van(s);
        case VehicleModel::PoliceCar: return PoliceCar(s);
        case VehicleModel::Truck: return Truck(s);
        case VehicleModel::Buggy: return Buggy(s);
        case VehicleModel::Muscle: return Muscle(s);
        case VehicleModel::CargoTrailer: return CargoTrailer(s);
        case VehicleModel::FlatbedTrailer: return FlatbedTrailer(s);
        case VehicleModel::BoatTrailer: return BoatTrailer(s);
        // Both bikes share one function. The flag swaps the fairing for a high fender and widens
        // the front tyre from 0.14 to 0.18.
        case VehicleModel::StreetBike: return Bike(s, m, Color::FromBytes(20, 160, 220), 0.33f, false);
        case VehicleModel::DirtBike: return Bike(s, m, Color::FromBytes(250, 130, 20), 0.38f, true);
        case VehicleModel::Speedboat: return Speedboat(s);
        case VehicleModel::JetSki: return JetSki(s);
        case VehicleModel::FishingBoat: return FishingBoat(s);
        case VehicleModel::Seaplane: return Seaplane(s);
        case VehicleModel::PropPlane: return PropPlane(s);
        case VehicleModel::Jet: return Jet(s);
        case VehicleModel::Helicopter: return Helicopter(s);
        case VehicleModel::RescueHelicopter: return RescueHelicopter(s);
        case VehicleModel::SimHelicopter: return SimHelicopter(s);
        case VehicleModel::HullBoat: return HullBoatTemplate::Build(s);
    }
    // Reached just for a value that matches no case; BuildShape and Build check for this null
    // before they touch the root.
    return nullptr;
}

}  // namespace

// Gives the look, colliders and markers without a drive. Boats and seaplanes taken from here stay
// kinematic, as the builder left them, because the drive step is what releases them.
GameObject* VehicleTemplates::BuildShape(Scene& s, VehicleModel m) {
    GameObject* root = BareShape(s, m);
    // Every vehicle is a hook target; the catalogue's multiplier draws it toward the anchor.
    if (root) root->AddComponent<GrappleDetect>()->GrappleForceMultiplier = VehicleCatalog::Get(m).grappleMultiplier;
    return root;
}

// Nothing is built until the template is called. The model is captured by value, so the template
// can be stored and outlive this call, and each call builds another vehicle in the scene it is
// given.
Template VehicleTemplates::For(VehicleModel m) {
    return [m](Scene& s) { return Build(s, m); };
}

}  // namespace isles

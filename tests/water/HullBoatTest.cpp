/*
 * Checks the hull simulation from the bottom up: first the cutting of hull triangles at the water
 * surface, then the pressure on a single face, then whole box boats left to float, roll and move.
 * Cutter and face tests call the code directly, while boat tests run frames and read lastForces
 * for the result of the latest step. Expected values come from textbook formulas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HullScene.h"
#include "engine/physics/Physics.h"
#include "water/ModifyBoatMesh.h"

namespace isles::testing {
namespace {

using Hullsim::BoatPhysics;
using Hullsim::ModifyBoatMesh;
using Hullsim::TriangleData;

// Water density in kg/m³. Expected draft and friction are worked out from it, so it must match the
// density the boats use.
constexpr float kRho = 1027;

// One hull triangle placed so that its corners sit at the given heights.
struct CutCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores,
    // and it must be unique in the table.
    const char* name;
    float h1, h2, h3;
    size_t pieces;
};

class HullCut : public ::testing::TestWithParam<CutCase> {};

// One corner above the water leaves a four-sided part, hence two triangles; two corners above
// leave one. Each piece must face as the whole triangle does, since the normal sets the direction
// of the water's push.
TEST_P(HullCut, KeepsOnlyTheSubmergedPartWithTheHullsWinding) {
    const CutCase& c = GetParam();
    HullScene s;
    GameObject* go = s.world.scene().Create("Hull");
    Mesh hull;
    hull.vertices = {{0, c.h1, 0}, {0, c.h2, 1}, {1, c.h3, 0}};
    hull.triangles = {0, 1, 2};
    ModifyBoatMesh cutter(go->transform(), hull);
    cutter.GenerateUnderwaterMesh(0);
    ASSERT_EQ(cutter.underWaterTriangleData.size(), c.pieces);
    const Vector3 facing = Vector3::Cross(hull.vertices[1] - hull.vertices[0], hull.vertices[2] - hull.vertices[0]).normalized();
    float area = 0;
    for (const TriangleData& t : cutter.underWaterTriangleData) {
        EXPECT_GT(Vector3::Dot(t.normal, facing), 0.999f) << "a piece turned over";
        for (Vector3 p : {t.p1, t.p2, t.p3}) EXPECT_LE(p.y, 1e-6f);
        area += t.area;
    }
    // A triangle wholly under water must come through uncut, with its corners in the same order.
    if (c.pieces == 1 && c.h1 < 0 && c.h2 < 0 && c.h3 < 0) {
        const TriangleData& t = cutter.underWaterTriangleData[0];
        EXPECT_EQ(t.p1, hull.vertices[0]);
        EXPECT_EQ(t.p2, hull.vertices[1]);
        EXPECT_EQ(t.p3, hull.vertices[2]);
    }
    EXPECT_GE(area, 0);
}

INSTANTIATE_TEST_SUITE_P(Patterns, HullCut,
                         ::testing::Values(CutCase{"AllAbove", 1, 2, 0.5f, 0}, CutCase{"AllBelow", -1, -1, -1, 1},
                                           CutCase{"OneAbove", 1, -1, -1, 2}, CutCase{"OneAboveLast", -1, -1, 1, 2},
                                           CutCase{"TwoAbove", 1, 1, -1, 1}, CutCase{"TwoAboveFirstLow", -0.5f, 2, 1, 1},
                                           CutCase{"CornerOnTheSurface", 0.5f, 0, -0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HullCut, OneVertexAboveIsCutHalfwayAlongTheEdgesToIt) {
    HullScene s;
    GameObject* go = s.world.scene().Create("Hull");
    Mesh hull;
    hull.vertices = {{0, 1, 0}, {0, -1, 2}, {2, -1, 0}};
    hull.triangles = {0, 1, 2};
    ModifyBoatMesh cutter(go->transform(), hull);
    cutter.GenerateUnderwaterMesh(0);
    ASSERT_EQ(cutter.underWaterTriangleData.size(), 2u);
    // M precedes H in triangle order (index 2), L is index 1.
    const TriangleData& first = cutter.underWaterTriangleData[0];
    const TriangleData& second = cutter.underWaterTriangleData[1];
    EXPECT_EQ(first.p1, (Vector3{2, -1, 0}));
    EXPECT_EQ(first.p2, (Vector3{1, 0, 0}));
    EXPECT_EQ(first.p3, (Vector3{0, 0, 1}));
    EXPECT_EQ(second.p2, (Vector3{0, 0, 1}));
    EXPECT_EQ(second.p3, (Vector3{0, -1, 2}));
    // Cutting both edges half way makes the dry tip a quarter of the triangle, so three quarters
    // of its area stays: about 2.60 of 3.46.
    EXPECT_NEAR(first.area + second.area, 0.75f * 0.5f * Vector3::Cross(hull.vertices[1] - hull.vertices[0], hull.vertices[2] - hull.vertices[0]).magnitude(), 1e-5f);
}

TEST(HullBuoyancy, PressureOfTheWaterColumnOnAFace) {
    HullScene s;
    // A 1 m² horizontal bottom face, centre 2 m deep, facing down.
    TriangleData bottom({0, -2, 0}, {1.5f, -2, 0}, {0, -2, 1.5f}, 0);
    // The corners give 1.125 m²; a round 1 m² makes the expected force simply density × g × depth,
    // about 20,150 N.
    bottom.area = 1;
    ASSERT_EQ(bottom.normal, Vector3::down());
    const float g = -Physics::gravity().y;
    EXPECT_NEAR(BoatPhysics::BuoyancyForce(kRho, bottom).y, kRho * g * 2, 0.5f);
    EXPECT_EQ(BoatPhysics::BuoyancyForce(kRho, bottom).x, 0);
    TriangleData side({0, -2, 0}, {0, -1, 0}, {0, -2, 1}, 0);
    EXPECT_EQ(BoatPhysics::BuoyancyForce(kRho, side).y, 0);
    // Two equal corners leave no area and no normal. The result must be zero, and a NaN would fail
    // the comparison.
    TriangleData degenerate({0, -2, 0}, {0, -2, 0}, {1, -2, 0}, 0);
    EXPECT_EQ(BoatPhysics::BuoyancyForce(kRho, degenerate), Vector3{});
}

TEST(HullBuoyancy, MultiplierScalesTheLift) {
    HullScene s;
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 0, 0});
    boat->UnderwaterForceMultiplier = 2;
    s.world.Frames(2);
    const float withTwo = boat->lastForces().buoyancy.y;
    boat->UnderwaterForceMultiplier = 1;
    s.world.Frames(1);
    // The boat moves a little between the two readings, hence the 5% margin.
    EXPECT_NEAR(withTwo, 2 * boat->lastForces().buoyancy.y, 0.05f * withTwo);
}

TEST(HullBuoyancy, BoatAboveTheWaterGetsNoForce) {
    HullScene s;
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 5, 0});
    s.world.Frames(3);
    EXPECT_TRUE(boat->modifyBoatMesh->underWaterTriangleData.empty());
    EXPECT_EQ(boat->lastForces().buoyancy, Vector3{});
    EXPECT_LT(boat->boatRB->velocity.y, 0) << "it falls freely";
}

TEST(HullBuoyancy, BoxFloatsAtTheArchimedesWaterline) {
    HullScene s;
    const Vector3 size{4, 1, 2};
    const float mass = 2000;
    BoatPhysics* boat = s.BoxBoat(size, mass, {0, 0.5f, 0});
    s.world.Seconds(30);
    // The boat sinks until it displaces its own mass: 2000 / (1027 × 8) is about 0.243 m.
    const float draft = mass / (kRho * size.x * size.z);
    const float bottom = boat->transform().position().y - size.y * 0.5f;
    EXPECT_NEAR(-bottom, draft, 0.03f * draft);
    EXPECT_NEAR(boat->lastForces().buoyancy.y, mass * -Physics::gravity().y, 0.03f * mass * 9.81f);
    // The submerged part is shown in the boat's local space.
    ASSERT_NE(boat->underWaterMesh, nullptr);
    EXPECT_EQ(boat->underWaterMesh->name, "UnderWater Mesh");
    EXPECT_EQ(boat->underWaterMesh->vertices.size(), boat->modifyBoatMesh->underWaterTriangleData.size() * 3);
    // In local space the lowest point is the box's bottom at -0.5; in world space it would be near
    // -0.24.
    EXPECT_NEAR(boat->underWaterMesh->bounds().center.y - boat->underWaterMesh->bounds().extents.y, -size.y * 0.5f, 1e-3f);
}

TEST(HullBuoyancy, BoxRightsItselfFromAThirtyDegreeRoll) {
    HullScene s;
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 0.25f, 0}, Quaternion::Euler(30, 0, 0));
    boat->COG = {0, -0.1f, 0};
    s.world.Seconds(40);
    const float tilt = Vector3::Angle(boat->transform().up(), Vector3::up());
    EXPECT_LT(tilt, 2.f);
    EXPECT_LT(boat->boatRB->angularVelocity.magnitude(), 0.05f);
}

TEST(HullResistance, WaterResistsABoatMovingForward) {
    HullScene s;
    // 0.26 is close to the floating height of 0.5 - 0.243, so the boat hardly bobs before it is
    // set moving.
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 0.26f, 0});
    s.world.Seconds(20);
    boat->boatRB->velocity = {3, 0, 0};
    s.world.Frames(2);
    const Hullsim::HullForces& f = boat->lastForces();
    // Friction along the wetted faces and pressure on the bow face both oppose the motion.
    EXPECT_LT(f.viscousResistance.x, 0);
    EXPECT_LT(f.pressureDrag.x, 0);
    // The friction line: wetted bottom and sides of a 4 m box at about 0.24 m draft.
    const float v = boat->boatRB->velocity.x;
    const float draft = 2000 / (kRho * 8);
    const float wetted = 4 * 2 + 2 * 4 * draft;
    // This is the ITTC friction line; v × 4 m over the viscosity is the Reynolds number. At 3 m/s
    // that is about 1e7, giving cf near 0.003 and a drag of some 138 N.
    const float cf = 0.075f / std::pow(std::log10(v * 4 / 1.19e-6f) - 2, 2.f);
    EXPECT_NEAR(-f.viscousResistance.x, 0.5f * kRho * cf * wetted * v * v, 0.1f * 0.5f * kRho * cf * wetted * v * v);
}

TEST(HullResistance, ThrustAndResistanceBalanceAtATerminalSpeed) {
    HullScene s;
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 0.26f, 0});
    s.world.Seconds(10);
    float previous = 0;
    for (int second = 0; second < 80; ++second) {
        for (int k = 0; k < 50; ++k) {
            // A force lasts one step, so it is added again before each of the 50 steps that make
            // up a second.
            boat->boatRB->AddForce({400, 0, 0});
            s.world.Frames(1);
        }
        // Taken at the end of second 69 and compared after second 79: ten seconds more may change
        // the speed by no more than 2%.
        if (second == 69) previous = boat->boatRB->velocity.x;
    }
    const float speed = boat->boatRB->velocity.x;
    EXPECT_GT(speed, 0.5f);
    EXPECT_NEAR(speed, previous, 0.02f * speed) << "still speeding up";
    const Hullsim::HullForces& f = boat->lastForces();
    EXPECT_NEAR(f.viscousResistance.x + f.pressureDrag.x, -400, 20);
}

TEST(HullResistance, ZeroViscosityOrLengthGivesFiniteForces) {
    HullScene s;
    BoatPhysics* boat = s.BoxBoat({4, 1, 2}, 2000, {0, 0.26f, 0});
    boat->resistance.viscosity = 0;
    boat->resistance.referenceSpeed = 0;
    boat->boatRB->velocity = {2, 0, 0};
    s.world.Frames(3);
    const Hullsim::HullForces& f = boat->lastForces();
    EXPECT_TRUE(std::isfinite(f.viscousResistance.x) && std::isfinite(f.pressureDrag.x));
    // A NaN or infinite force would spread to the velocity and the position, so the position is
    // checked as well.
    EXPECT_TRUE(std::isfinite(boat->transform().position().x));
}

}  // namespace
}  // namespace isles::testing

/*
 * Turns the submerged triangles of a hull into buoyancy, skin friction and pressure drag on a
 * rigid body. Update has the hull cutter rebuild the triangle list, and FixedUpdate sums forces
 * over the latest list, so several physics steps may share one cut. Start must run first, because
 * it builds the cutter and measures the hull length that the friction formula needs.
 */
#include "water/BoatPhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace isles::Hullsim {
namespace {

// Below this Reynolds number the friction line no longer holds; clamping also keeps its
// denominator (log10 Rn - 2)² at 4 or more.
constexpr float kMinReynolds = 1e4f;

// Frictional resistance coefficient of the standard ship-model correlation line.
float FrictionCoefficient(float speed, float length, float viscosity) {
    // At 5 m/s with a 10 m hull and the default viscosity Rn is about 4.2e7, giving a coefficient
    // near 0.0024. At rest the clamp applies and gives 0.01875.
    const float reynolds = std::max(Mathf::SafeDivide(speed * length, viscosity), kMinReynolds);
    const float d = std::log10(reynolds) - 2;
    return 0.075f / (d * d);
}

// Callers pass a positive cosine, so the root is defined. The default power of 0.5 takes the
// square root branch instead of the general pow.
float Falloff(float cosine, float power) { return power == 0.5f ? std::sqrt(cosine) : std::pow(cosine, power); }

// Takes the longer horizontal side of the bounding box and ignores height, so a hull 12 m by 3 m
// counts as 12 m whichever way it points.
float HorizontalExtent(const std::vector<Vector3>& vertices) {
    if (vertices.empty()) return 0;
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), 0, std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), 0, std::max(hi.z, v.z)};
    }
    return std::max(hi.x - lo.x, hi.z - lo.z);
}

}  // namespace

Vector3 BoatPhysics::BuoyancyForce(float rho, const TriangleData& t) {
    // Gravity is negative in y, so a downward-facing triangle below the surface is pushed up: 2 m²
    // facing straight down at a distance of 1 m gives 1027 * -9.81 * 1 * 2 * -1, about 20150 N.
    // Upward-facing ones are pushed down.
    return {0, rho * Physics::gravity().y * t.distanceToSurface * t.area * t.normal.y, 0};
}

void BoatPhysics::Start() {
    if (!boatRB) boatRB = gameObject().GetComponent<Rigidbody>();
    if (!boatRB) Debug::LogWarningf("BoatPhysics on {} has no rigid body to push", gameObject().name);
    if (!modifyBoatMesh) modifyBoatMesh = std::make_unique<ModifyBoatMesh>(gameObject());
    // Needs the cutter made just above, whose vertices it measures. A positive length set
    // beforehand is kept.
    if (hullLength <= 0) hullLength = HorizontalExtent(modifyBoatMesh->boatVertices);
    if (GameObject* shown = underWaterObj.get()) {
        MeshRenderer* renderer = shown->GetComponent<MeshRenderer>();
        if (!renderer) renderer = shown->AddComponent<MeshRenderer>();
        if (!renderer->mesh) renderer->mesh = std::make_shared<Mesh>();
        underWaterMesh = renderer->mesh;
    }
}

void BoatPhysics::Update() {
    if (!modifyBoatMesh) return;
    // Set every frame, so a change to COG takes effect while running.
    if (Rigidbody* body = boatRB.get()) body->SetCenterOfMass(COG);
    modifyBoatMesh->GenerateUnderwaterMesh();
    if (underWaterMesh) modifyBoatMesh->DisplayMesh(*underWaterMesh, "UnderWater Mesh", modifyBoatMesh->underWaterTriangleData);
}

void BoatPhysics::FixedUpdate() { AddUnderWaterForces(); }

void BoatPhysics::AddUnderWaterForces() {
    // Cleared before the early return, so a boat out of the water reports zero forces instead of
    // its last ones.
    lastForces_ = {};
    Rigidbody* body = boatRB.get();
    if (!body || !modifyBoatMesh || modifyBoatMesh->underWaterTriangleData.empty()) return;
    const Vector3 com = body->worldCenterOfMass();
    const Vector3 velocity = body->velocity;
    const Vector3 spin = body->angularVelocity;
    const float friction = FrictionCoefficient(velocity.magnitude(), hullLength, resistance.viscosity);
    const HullResistance& r = resistance;
    Vector3 force, torque;
    for (const TriangleData& t : modifyBoatMesh->underWaterTriangleData) {
        const Vector3 arm = t.center - com;
        const Vector3 buoyancy = BuoyancyForce(rhoWater, t) * UnderwaterForceMultiplier;

        // Skin friction against the flow along the face.
        const Vector3 v = velocity + Vector3::Cross(spin, arm);
        // Removing the part of the velocity along the normal leaves the flow that slides over the
        // face.
        const Vector3 along = v - t.normal * Vector3::Dot(v, t.normal);
        // Multiplying the vector by its own length makes friction grow with the square of speed
        // while pointing against the motion.
        const Vector3 viscous = along * (-0.5f * rhoWater * friction * t.area * along.magnitude());

        // Pressure on faces pushing into the water, suction behind faces moving away from it.
        Vector3 pressure;
        const float speed = v.magnitude();
        // A nearly still triangle gets no pressure, which avoids dividing by a speed close to
        // zero.
        if (speed > 1e-4f) {
            const float cosine = Vector3::Dot(v, t.normal) / speed;
            // With the defaults a face meeting the water head-on at 2 m/s has s = 2 and takes 100
            // * 2 + 500 * 4 = 2200 N per m².
            const float s = Mathf::SafeDivide(speed, r.referenceSpeed);
            if (cosine > 0)
                pressure = t.normal * (-(r.pressureLinear * s + r.pressureQuadratic * s * s) * t.area * Falloff(cosine, r.pressureFalloff));
            else if (cosine < 0)
                pressure = t.normal * ((r.suctionLinear * s + r.suctionQuadratic * s * s) * t.area * Falloff(-cosine, r.suctionFalloff));
        }

        lastForces_.buoyancy += buoyancy;
        lastForces_.viscousResistance += viscous;
        lastForces_.pressureDrag += pressure;
        const Vector3 f = buoyancy + viscous + pressure;
        force += f;
        // The arm runs from the centre of mass, so off-centre triangles also pitch and roll the
        // hull.
        torque += Vector3::Cross(arm, f);
    }
    // One force and torque about the centre of mass: the same push as one force per triangle.
    body->AddForce(force);
    body->AddTorque(torque);
}

}  // namespace isles::Hullsim

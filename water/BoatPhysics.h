#pragma once
/// A boat that floats by the water pressure on the submerged triangles of its own hull mesh:
/// the hull is cut against the surface each frame, and each physics step every submerged
/// triangle pushes the boat up at its centre and resists the water flowing past it.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "water/ModifyBoatMesh.h"
#include "water/TriangleData.h"

namespace isles {

class Rigidbody;

namespace Hullsim {

/// How the water resists a hull moving through it.
struct HullResistance {
    /// Kinematic viscosity of the water (m²/s); sea water at 15 °C.
    float viscosity = 1.19e-6f;
    /// Pressure drag on faces pushing into the water: linear and quadratic coefficients (N/m²);
    /// about half the water density for the quadratic one, as for a bluff plate.
    float pressureLinear = 100, pressureQuadratic = 500;
    /// Suction on faces moving away from the water: linear and quadratic coefficients (N/m²).
    float suctionLinear = 100, suctionQuadratic = 500;
    /// How sharply pressure and suction fall off as a face turns away from the flow.
    float pressureFalloff = 0.5f, suctionFalloff = 0.5f;
    /// Speed the drag coefficients are given at (m/s).
    float referenceSpeed = 1;
};

/// The water forces of the last physics step, summed over the submerged triangles (N).
struct HullForces {
    Vector3 buoyancy;
    Vector3 viscousResistance;
    Vector3 pressureDrag;
};

class BoatPhysics : public Behaviour {
public:
    /// The object whose mesh shows the submerged part of the hull.
    Ref<GameObject> underWaterObj;
    /// The hull cutter for this object.
    std::unique_ptr<ModifyBoatMesh> modifyBoatMesh;
    /// The mesh of `underWaterObj`.
    std::shared_ptr<Mesh> underWaterMesh;
    /// The boat's body.
    Ref<Rigidbody> boatRB;
    /// Water density (kg/m³).
    float rhoWater = 1027;
    /// Centre of gravity in the boat's local space (m).
    Vector3 COG;
    /// Scales the buoyancy of every triangle.
    float UnderwaterForceMultiplier = 1;
    /// Water resistance coefficients.
    HullResistance resistance;
    /// Hull length along the flow for the friction line (m); measured from the hull when 0.
    float hullLength = 0;

    /// Forces applied in the last physics step.
    const HullForces& lastForces() const { return lastForces_; }

    /// Hydrostatic force of the water column above one submerged triangle (vertical only).
    static Vector3 BuoyancyForce(float rho, const TriangleData& triangleData);
    /// Applies buoyancy and resistance of every submerged triangle to the body.
    void AddUnderWaterForces();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    HullForces lastForces_;
};

}  // namespace Hullsim
}  // namespace isles

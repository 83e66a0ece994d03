#pragma once
/// The vehicle-physics pack's damage component: a hard impact dents the body meshes around the
/// contact points (each vertex at most MaxDent from its original place); while Repairing is
/// set the dents push back out until the body is whole, then Repairing clears.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Mesh;
class MeshRenderer;

class PackCarDamage : public Behaviour {
public:
    /// Impacts slower than this (m/s) leave no dent.
    float MinImpactSpeed = 6;
    /// Vertices within this radius (m) of a contact point are dented.
    float DentRadius = 1.2f;
    /// Dent depth (m) per m/s of impact speed, at the contact point.
    float DentPerSpeed = 0.012f;
    /// Deepest dent (m).
    float MaxDent = 0.3f;
    /// Repair speed (m/s of vertex travel).
    float RepairSpeed = 0.6f;
    /// The dents are being pushed out.
    bool Repairing = false;
    /// The renderers whose meshes deform (every renderer under the vehicle when left empty).
    std::vector<Ref<MeshRenderer>> Renderers;

    /// Dents the body at a world point, pushing along a world direction, for an impact speed.
    void Dent(Vector3 point, Vector3 direction, float impactSpeed);
    /// How far the most displaced vertex is from its original place (m).
    float Deformation() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    struct Part {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;        // this vehicle's own copy
        std::vector<Vector3> original;
    };
    void Collect();
    std::vector<Part> parts_;
    bool collected_ = false;
};

}  // namespace isles

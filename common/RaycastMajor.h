#pragma once
/// The ground probe under a character: a few times a second, while its character is on foot,
/// casts from each origin along the origin's forward axis and keeps the first hit that is not
/// the player.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class RaycastMajor : public Behaviour {
public:
    /// Ray length in metres.
    float Dist = 5;
    bool HasHit = false;
    /// The last hit; its collider is not kept.
    RaycastHit Hit;
    Vector3 HitPos{};
    /// The layer mask value (layers 0 and 3).
    int IgnoreRaycastLayer = 9;
    /// Seconds between scans.
    float CheckRate = 0.1f;
    /// Game time of the next scan.
    float NextCheckTimestamp = 0;
    /// Ray origins, each cast along its own forward axis, in order.
    std::vector<Ref<Transform>> CheckPos;

    /// Scans every origin in order; the first hit ends the scan.
    void RayDown();
    /// Casts from origin i alone.
    void Check(int i);

    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    bool Cast(const Transform& origin);
};

}  // namespace isles

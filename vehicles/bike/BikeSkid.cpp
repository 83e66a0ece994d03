/*
 * On each physics step, lays a mark where a rear wheel with low sideways grip or a hard-braked
 * front wheel touches the ground at speed. FixedUpdate fills hit and skidMarkPos, and LayMark
 * turns the offset from the previous position into the new decal's rotation.
 */
#include "vehicles/bike/BikeSkid.h"

#include "vehicles/BikeController.h"

namespace isles {

void BikeSkid::Start() {
    if (!linkToBike) linkToBike = gameObject().GetComponentInParent<BikeController>();
}

void BikeSkid::FixedUpdate() {
    const BikeController* bike = linkToBike.get();
    if (!bike || !skidMarkDecal) return;
    const WheelCollider* rear = bike->coll_rearWheel.get();
    const WheelCollider* front = bike->coll_frontWheel.get();
    if (rear && rear->settings.sidewaysFriction.stiffness < 0.5f && bike->bikeSpeed > 1 && rear->GetGroundHit(hit)) {
        // Lifted 2 cm so the decal does not flicker against the ground surface.
        skidMarkPos = hit.point + Vector3{0, 0.02f, 0};
        LayMark(1);
    }
    if (front && front->brakeTorque >= bike->frontBrakePower && bike->bikeSpeed > 1 && front->GetGroundHit(hit)) {
        skidMarkPos = hit.point + Vector3{0, 0.02f, 0};
        LayMark(0.6f);
    }
}

void BikeSkid::LayMark(float scale) {
    // Zero stands for no earlier position, so the first call only records its spot: there is no
    // direction to face yet.
    if (lastSkidMarkPos != Vector3::zero()) {
        relativePos = lastSkidMarkPos - skidMarkPos;
        const Quaternion rotation = Quaternion::LookRotation(relativePos, Vector3::up());
        rotationToLastSkidmark = rotation.eulerAngles();
        // Scaled inside the build so the decal's own components see its final size when they wake.
        gameObject().scene().Instantiate(
            [this, scale](Scene& s) {
                GameObject* mark = skidMarkDecal(s);
                if (mark) mark->transform().SetLocalScale(mark->transform().localScale() * scale);
                return mark;
            },
            skidMarkPos, rotation);
    }
    lastSkidMarkPos = skidMarkPos;
}

}  // namespace isles

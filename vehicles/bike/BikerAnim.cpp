#include "vehicles/bike/BikerAnim.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "vehicles/BikeController.h"

namespace isles {
namespace {

// Rotations closer than this (degrees) are the one written last frame, give or take rounding.
constexpr float kSame = 0.1f;

}  // namespace

float BikerAnim::Tuck() const {
    const BikeController* bike = Bike.get();
    if (!bike || fullTuckSpeed <= 0) return 0;
    return maxTuck * Mathf::Clamp01(std::abs(bike->bikeSpeed) / fullTuckSpeed);
}

void BikerAnim::LateUpdate() {
    Transform* spine = Spine.get();
    if (!spine) return;
    // The animator rewrites the spine on the frames it samples; on the others the tuck must not
    // pile onto last frame's.
    Quaternion pose = spine->localRotation();
    if (wrote_ && Quaternion::Angle(pose, written_) < kSame) pose = pose_;
    pose_ = pose;
    written_ = pose * Quaternion::Euler(Tuck(), 0, 0);
    wrote_ = true;
    spine->SetLocalRotation(written_);
}

void BikerAnim::DeclareFields(FieldRegistry& f) {
    f.Field("maxTuck", maxTuck);
    f.Field("fullTuckSpeed", fullTuckSpeed);
}

}  // namespace isles

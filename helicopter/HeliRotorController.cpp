/*
 * Adds up a spin angle each frame and writes it over one component of the Euler angles read in
 * Awake, so the other two keep their mounting values.
 */
#include "helicopter/HeliRotorController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace isles {

void HeliRotorController::SetRotarSpeed(float degreesPerSecond) {
    _rotarSpeed = Mathf::Clamp(degreesPerSecond, 0.f, MaxRotarSpeed);
}

void HeliRotorController::Awake() { startEuler_ = transform().localEulerAngles(); }

void HeliRotorController::Update() {
    // Wrapping keeps the float precise: at 3000 degrees per second, 350 plus a 0.02 s frame's 60
    // becomes 50.
    rotateDegree = std::fmod(rotateDegree + _rotarSpeed * Time::deltaTime(), 360.f);
    Vector3 e = startEuler_;
    switch (RotateAxis) {
        case Axis::X: e.x = rotateDegree; break;
        case Axis::Y: e.y = rotateDegree * Dir; break;
        case Axis::Z: e.z = rotateDegree; break;
    }
    transform().SetLocalEulerAngles(e);
}

void HeliRotorController::DeclareFields(FieldRegistry& f) {
    f.Field("Dir", Dir);
    f.Field("RotateAxis", RotateAxis);
    f.Field("rotateDegree", rotateDegree);
    f.Field("RotarSpeed", _rotarSpeed);
}

}  // namespace isles

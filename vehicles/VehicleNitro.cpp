/*
 * Turns boost time and key presses into forward velocity changes on the vehicle's body.
 * ManualUpdate does nothing outside Impulse mode; in it, a boost with the player seated adds frame
 * time to owed_ and pays it out in whole pushes, and any other frame clears that debt and looks at
 * the key instead. Both ways end in Push.
 */
#include "vehicles/VehicleNitro.h"

#include <algorithm>

#include "common/GameManagerFace.h"
#include "common/VehicleManagerFace.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void VehicleNitro::OnEnable() {
    if (!m_rigidbody) m_rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!TheMan) TheMan = GameManagerFace::Find();
    if (!manager_) manager_ = gameObject().GetComponent<VehicleManagerFace>();
}

bool VehicleNitro::PlayerSeated() {
    if (!manager_) manager_ = gameObject().GetComponent<VehicleManagerFace>();
    return manager_ && manager_->TheP;
}

void VehicleNitro::Push(float times) {
    if (Rigidbody* body = m_rigidbody.get()) body->AddForce(transform().forward() * (value * times), ForceMode::VelocityChange);
}

void VehicleNitro::ManualUpdate() {
    if (mode != Mode::Impulse) return;
    if (!TheMan) TheMan = GameManagerFace::Find();
    const bool seated = PlayerSeated();
    if (TheMan && TheMan->IsBoosting && seated) {
        // A small allowance absorbs the rounding of frame times that add up to one interval.
        owed_ += Time::deltaTime();
        // At 30 frames per second a frame owes 0.0333 s, so two pushes go out as one
        // double-strength call; at 120 every second frame pays one.
        const int due = std::min(static_cast<int>((owed_ + 1e-4f) / kPushInterval), kMaxPushesPerFrame);
        if (due > 0) {
            Push(static_cast<float>(due));
            // After a 0.5 s frame six pushes are paid and at most one interval is kept, so the
            // rest is dropped. The lower bound catches the small negative the allowance can leave.
            owed_ = std::clamp(owed_ - static_cast<float>(due) * kPushInterval, 0.f, kPushInterval);
        }
        return;
    }
    owed_ = 0;
    const Rigidbody* body = m_rigidbody.get();
    if (seated && body && Input::GetKeyDown(key) && body->speed() < maxVelocity) Push(1);
}

void VehicleNitro::DeclareFields(FieldRegistry& f) {
    f.Field("value", value);
    f.Field("maxVelocity", maxVelocity);
}

}  // namespace isles

#include "water/Floatable.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"

namespace isles {

void Floatable::AddTime() { WaterTimestamp = Time::time() + 0.1f; }

void Floatable::Awake() {
    if (!Rbdy) Rbdy = gameObject().GetComponent<Rigidbody>();
    if (Rbdy) OrigiDrag = Rbdy->drag;
}

void Floatable::Update() { DistToTop = WaterHeight - transform().position().y; }

void Floatable::FixedUpdate() {
    if (Rigidbody* body = Rbdy.get()) {
        if (InWater) {
            // The divisor is bounded so a body at its entry height is not flung by a force that
            // grows without limit.
            if (DistToTop > 0)
                body->AddForce(Vector3::up() * (Time::deltaTime() * WaterForce / -std::max(DistToTop, MinDistToTop)));
            body->useGravity = false;
        } else {
            body->drag = OrigiDrag;
            body->useGravity = true;
        }
    }
    InWater = WaterTimestamp > Time::time();
}

void Floatable::Touch(Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    // The volume's AddTime may run first in the same step, so the entry test looks at this
    // body's own contacts; otherwise the entry height would depend on callback order.
    const float now = Time::time();
    if (WaterTimestamp <= now || ownTimestamp_ <= now) WaterHeight = transform().position().y;
    ownTimestamp_ = now + 0.1f;
    AddTime();
    WaterBody = &other.gameObject();
}

void Floatable::DeclareFields(FieldRegistry& f) {
    f.Field("InWater", InWater);
    f.Field("WaterTimestamp", WaterTimestamp);
    f.Field("WaterForce", WaterForce);
    f.Field("WaterHeight", WaterHeight);
    f.Field("DistToTop", DistToTop);
}

}  // namespace isles

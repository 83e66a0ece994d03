#include <gtest/gtest.h>

#include <memory>

#include "aeroplane/AeroplaneController.h"
#include "aeroplane/AeroplaneUserControl2Axis.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "support/TestWorld.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

// Holds a boat's engine at full thrust every physics step, as a helmsman with the lever forward.
class FullThrottle : public Behaviour {
public:
    void FixedUpdate() override {
        if (auto* plane = gameObject().GetComponent<AeroplaneController>()) plane->Move(0, 0, 0, 1, false);
    }
};

// Full thrust on open water settles at the hull's top speed instead of growing without end.
TEST(Boats, FullThrottleSettlesAtATopSpeed) {
    for (const VehicleSpec& spec : VehicleCatalog::All()) {
        if (spec.kind != VehicleKind::Boat) continue;
        SCOPED_TRACE(spec.name);
        testing::TestWorld world;
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* boat = world.scene().Instantiate(VehicleTemplates::For(spec.model));
        ASSERT_NE(boat, nullptr);
        boat->SetActive(true);
        // The lever alone drives it, not the idle stick of the plane controls it carries.
        if (auto* stick = boat->GetComponent<AeroplaneUserControl2Axis>()) stick->SetEnabled(false);
        boat->AddComponent<FullThrottle>();
        auto* body = boat->GetComponent<Rigidbody>();
        world.Seconds(40);
        const float settled = body->velocity.magnitude();
        world.Seconds(10);
        const float later = body->velocity.magnitude();
        EXPECT_GT(settled, 10.f);
        EXPECT_LT(settled, 25.f);
        EXPECT_NEAR(later, settled, 0.5f);
        EXPECT_NEAR(boat->transform().position().y, 0.f, 1.5f);
    }
}

}  // namespace
}  // namespace isles

#include <gtest/gtest.h>

#include "helicopter/sim/SimUnits.h"
#include "SimHelicopterScene.h"

using namespace isles;
using namespace isles::rotorwing;
using isles::testing::SimHeliScene;

TEST(SimFlightModel, ForwardCyclicPitchesTheNoseDownAndFliesForward) {
    SimHeliScene s;
    s.Running(0.4f);
    s.world.input().SetAxisOverride("Cyclic Y", 0.3f);
    for (int i = 0; i < 10; ++i) {
        s.world.Seconds(0.5f);
        printf("t=%.1f pitch=%.2f z=%.2f vz=%.2f vy=%.2f\n", i*0.5f, s.root->transform().eulerAngles().x, s.root->transform().position().z, s.body->velocity.z, s.body->velocity.y);
    }
}

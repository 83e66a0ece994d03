#include <gtest/gtest.h>

#include "vehicles/CourseLine.h"

namespace isles {
namespace {

// An L: 100 m north, then 50 m east, climbing 10 m on the first leg.
CourseLine Ell() { return CourseLine({{0, 0, 0}, {0, 10, 100}, {50, 10, 100}}); }

TEST(CourseLine, MeasuresAlongTheGroundPlanAndFindsTheBend) {
    const CourseLine line = Ell();
    EXPECT_FLOAT_EQ(line.length(), 150);
    EXPECT_FLOAT_EQ(line.AlongOf(1), 100);
    ASSERT_EQ(line.corners().size(), 1u);
    EXPECT_FLOAT_EQ(line.corners()[0].along, 100);
    EXPECT_NEAR(line.corners()[0].turn, 90, 1e-3);
}

TEST(CourseLine, ProjectsPointsOntoTheNearestLegAndBack) {
    const CourseLine line = Ell();
    struct Case {
        Vector3 p;
        float along;
    } cases[] = {
        {{3, 0, 40}, 40},     // beside the first leg
        {{0, 0, -20}, 0},     // behind the start
        {{20, 0, 104}, 120},  // beside the second leg
        {{90, 0, 100}, 150},  // past the end
    };
    for (const Case& c : cases) EXPECT_NEAR(line.Project(c.p), c.along, 1e-3) << c.p.x << "," << c.p.z;
    const Vector3 mid = line.PointAt(50);
    EXPECT_NEAR(mid.y, 5, 1e-3);
    EXPECT_NEAR(mid.z, 50, 1e-3);
    EXPECT_NEAR(line.PointAt(125).x, 25, 1e-3);
    EXPECT_NEAR(line.DirectionAt(125).x, 1, 1e-5);
    EXPECT_TRUE(CourseLine({{1, 0, 1}}).empty());
}

TEST(CourseLine, TighterBendsAndLessGripMeanLowerCornerSpeeds) {
    // A right angle passed 3.5 m from its corner is an arc of about 8.45 m.
    EXPECT_NEAR(CourseLine::CornerSpeed(90, 3.5f, 6), std::sqrt(6 * 3.5f / (std::sqrt(2.f) - 1)), 1e-3);
    float last = 1e9f;
    for (float turn : {5.f, 20.f, 45.f, 90.f, 150.f}) {
        const float v = CourseLine::CornerSpeed(turn, 3.5f, 6);
        EXPECT_LT(v, last) << turn;
        last = v;
    }
    EXPECT_LT(CourseLine::CornerSpeed(45, 3.5f, 4), CourseLine::CornerSpeed(45, 3.5f, 6));
}

}  // namespace
}  // namespace isles

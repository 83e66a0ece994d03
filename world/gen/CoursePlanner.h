#pragma once
/// The world's timed challenge courses: road courses on the road graph, sea courses round the
/// islands and air courses over the town, the volcano and the sea. Star times follow from the
/// course length and the vehicle's typical speed; rewards from the length and the tier.
#include "world/gen/GenContext.h"

namespace isles {

class CoursePlanner {
public:
    static void Plan(GenContext& ctx);
    /// Typical course speed of a vehicle kind in m/s.
    static float TypicalSpeed(VehicleKind kind);
    /// Fills a course's star times and rewards from its length in metres.
    static void Rate(Course& course, float length);
};

}  // namespace isles

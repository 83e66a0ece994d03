#pragma once
/// Marks the simulated helicopter's root (the displays find it by this component) and holds the
/// records the flight model, fuel system and rotor spinner are set up with.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles::rotorwing {

class HelicopterSetup final : public Component {
public:
    /// Drag of one body section.
    struct dragInfo {
        /// Dimensionless drag coefficient.
        float dragCoefficient = 0;
        /// Section area, m².
        float sectionArea = 0;
        dragInfo() = default;
        dragInfo(float coef, float area) : dragCoefficient(coef), sectionArea(area) {}
    };

    /// One fuel tank.
    struct fuelTank {
        /// Fuel in the tank, lb.
        float fuelQuantity = 0;
        /// What the tank holds when full, lb.
        float fuelCapacity = 0;
        /// Where the tank's fuel weighs on the body (null: the body origin).
        Ref<Transform> fuelTankPosition;
    };

    /// Extra lift near the ground: a % of lift × exp(b × height ÷ rotor diameter).
    struct GroundEffectParameters {
        /// Percent of lift at zero height.
        float a = 0;
        /// Exponent per rotor diameter.
        float b = 0;
        GroundEffectParameters() = default;
        GroundEffectParameters(float iA, float iB) : a(iA), b(iB) {}
    };

    /// Lift loss in a steep, slow descent.
    struct VortexRingStatePerameters {
        /// ft/min, negative: the descent rate where the state begins.
        float verticalSpeed = 0;
        /// kt: at or above it the state cannot occur.
        float horizontalSpeed = 0;
        /// Lift efficiency at twice the onset descent rate.
        float E2 = 1;
        /// Lift efficiency at four times the onset descent rate and beyond.
        float E4 = 1;
        VortexRingStatePerameters() = default;
        VortexRingStatePerameters(float iVspeed, float iHSpeed, float iE2, float iE4)
            : verticalSpeed(iVspeed), horizontalSpeed(iHSpeed), E2(iE2), E4(iE4) {}
    };

    /// A rotor's spin axis in its own space.
    enum class axes { X, Y, Z };
};

}  // namespace isles::rotorwing

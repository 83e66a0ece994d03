/*
 * Maps a road-car class to its driving values. CarSpecFor starts from a default CarSpec and lets
 * one case overwrite the fields in which that class differs. Whatever a case leaves out keeps the
 * default, so a changed default reaches each class that does not set the field.
 */
#include "vehicles/RoadCarClass.h"

namespace isles {

CarSpec CarSpecFor(RoadCarClass carClass) {
    using Drive = PackCarController::Drive;
    CarSpec c;
    // There is no default label: an enumerator added without a case gets the plain CarSpec
    // defaults.
    switch (carClass) {
        case RoadCarClass::Compact:
            c.peakTorque = 230;
            c.peakTorqueRpm = 4000;
            c.maxRpm = 6500;
            c.gearRatios = {3.5f, 2.1f, 1.45f, 1.1f, 0.9f};
            c.finalDrive = 3.9f;
            c.drive = Drive::Front;
            c.airDrag = 0.42f;
            break;
        case RoadCarClass::Saloon:
            // Torque is the only value set, so the saloon is the default car in everything else.
            c.peakTorque = 320;
            break;
        case RoadCarClass::Sports:
            c.peakTorque = 520;
            c.peakTorqueRpm = 5500;
            c.maxRpm = 7800;
            c.gearRatios = {3.2f, 2.2f, 1.65f, 1.3f, 1.05f, 0.86f};
            c.finalDrive = 3.9f;
            c.airDrag = 0.33f;
            c.tyreGrip = 1.15f;
            c.brakeTorque = 4200;
            c.engineVoice = EngineVoice::SportsCar;
            break;
        case RoadCarClass::Muscle:
            c.peakTorque = 560;
            c.peakTorqueRpm = 3800;
            c.maxRpm = 6400;
            c.gearRatios = {2.9f, 1.9f, 1.4f, 1.1f, 0.86f, 0.7f};
            c.finalDrive = 3.5f;
            c.airDrag = 0.45f;
            c.brakeTorque = 3800;
            c.engineVoice = EngineVoice::SportsCar;
            break;
        case RoadCarClass::Police:
            c.peakTorque = 430;
            c.peakTorqueRpm = 4500;
            c.maxRpm = 7000;
            c.brakeTorque = 3800;
            break;
        case RoadCarClass::Buggy:
            c.peakTorque = 320;
            c.peakTorqueRpm = 4500;
            c.maxRpm = 7200;
            c.gearRatios = {3.6f, 2.3f, 1.6f, 1.2f, 0.95f};
            c.finalDrive = 4.1f;
            c.drive = Drive::All;
            c.airDrag = 0.55f;
            break;
        case RoadCarClass::Utility:
            c.peakTorque = 460;
            c.peakTorqueRpm = 3500;
            c.maxRpm = 5800;
            c.gearRatios = {3.6f, 2.2f, 1.5f, 1.15f, 0.92f, 0.75f};
            c.airDrag = 0.6f;
            c.brakeTorque = 4800;
            c.centreOfMassHeight = 0.45f;
            c.engineVoice = EngineVoice::Truck;
            break;
        case RoadCarClass::Van:
            c.peakTorque = 460;
            c.peakTorqueRpm = 3000;
            c.maxRpm = 5200;
            // Shifting from first to second at 5200 rpm drops the engine to 5200 * 2.2 / 3.8,
            // about 3010 rpm, just above the torque peak.
            c.gearRatios = {3.8f, 2.2f, 1.45f, 1.05f, 0.82f};
            c.finalDrive = 3.9f;
            c.airDrag = 0.7f;
            c.brakeTorque = 4800;
            c.centreOfMassHeight = 0.45f;
            c.engineVoice = EngineVoice::Truck;
            break;
        case RoadCarClass::Truck:
            c.idleRpm = 600;
            c.peakTorque = 2200;
            c.peakTorqueRpm = 1400;
            c.maxRpm = 2600;
            // First gear turns the engine 6.5 * 5.0 = 32.5 times per wheel turn, top gear 5 times.
            // A shift at 2600 rpm lands no lower than 1840 rpm (first to second, 2600 * 4.6 /
            // 6.5), still above the torque peak at 1400.
            c.gearRatios = {6.5f, 4.6f, 3.4f, 2.5f, 1.85f, 1.35f, 1.0f};
            c.finalDrive = 5.0f;
            c.airDrag = 2.8f;
            c.brakeTorque = 18000;
            c.centreOfMassHeight = 0.6f;
            c.engineVoice = EngineVoice::Truck;
            break;
    }
    return c;
}

}  // namespace isles

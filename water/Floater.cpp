/*
 * Holds a body up at the water line and turns helm input into commands for the aeroplane
 * controller. Each physics step has a fixed order: a seaplane's colliders are switched from the
 * previous step's InWater, InWater is refreshed, buoyancy is applied, and a body that is not a
 * character is then driven. Drive builds a BoatCommand, which Move records in LastCommand and
 * forwards to the controller if there is one.
 */
#include "water/Floater.h"

#include "common/GameManagerFace.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Slider.h"
#include "aeroplane/AeroplaneController.h"
#include "common/VehicleManagerFace.h"

namespace isles {
void Floater::Awake() {
    if (!Rbdy) Rbdy = gameObject().GetComponent<Rigidbody>();
    if (floatHeight <= 0)
        Debug::LogWarningf("Floater on {}: floatHeight {} must be above 0", gameObject().name, floatHeight);
}

void Floater::Start() {
    manager_ = gameObject().GetComponentInParent<VehicleManagerFace>();
    plane_ = gameObject().GetComponent<AeroplaneController>();
    game_ = GameManagerFace::Find();
}

void Floater::FixedUpdate() {
    if (IsPlane) SwitchPlaneColliders();
    InWater = transform().position().y <= waterLevel;
    Buoyancy();
    if (!IsCharacter) Drive();
}

void Floater::SwitchPlaneColliders() {
    // Above 3 m the previous step's InWater still decides, so a seaplane that just lifted off
    // keeps its floats until it is clear of the surface.
    const bool high = transform().position().y > waterLevel + 3;
    const bool air = high && !InWater;
    // The exact opposite of air, so one set goes on as the other goes off.
    const bool water = !high || InWater;
    for (auto& a : AirColliders)
        if (a) a->SetActive(air);
    for (auto& w : WaterColliders)
        if (w) w->SetActive(water);
}

void Floater::Buoyancy() {
    if (!Rbdy) return;
    const Vector3 centre = transform().position() + transform().rotation() * buoyancyCentreOffset;
    // 1 with the centre at the surface, where the push equals the weight. With floatHeight 2 it is
    // 0.5 at 1 m above and 2 at 2 m below, with no upper cap.
    float k = 1 - Mathf::SafeDivide(centre.y - waterLevel, floatHeight);
    if (k <= 0) return;
    // Damping follows the test, so a fast rise can turn the push downwards: k 0.1, rising at 4 m/s
    // with bounceDamp 0.05, becomes -0.1.
    k -= Rbdy->velocity.y * bounceDamp;
    Rbdy->AddForceAtPosition(-Physics::gravity() * Rbdy->mass * k, centre);
}

void Floater::Drive() {
    GameManagerFace* gm = game_.get();
    if (gm && gm->PlaneEngineSlider) BoatThrotle = gm->PlaneEngineSlider->value();
    VehicleManagerFace* vm = manager_.get();
    if (!vm || !vm->TheP) {
        // Nobody at the helm: the engine stops pushing instead of keeping its last throttle.
        if (HasDriven && LastCommand.throttle != 0) Move(BoatCommand{});
        // The stop command leaves LastCommand.throttle at 0, so it is not sent again on the next
        // idle step.
        return;
    }

    // A seaplane clear of the water flies on its flight controls alone: the helm would roll it.
    if (IsPlane && transform().position().y > waterLevel + 3 && !InWater) return;

    const bool alive = vm->Health > 0;
    BoatCommand c;
    c.airBrakes = gm && gm->HandBrake;
    // Without a game manager the keyboard branch runs, which lets the else branch use gm
    // unchecked.
    if (!gm || !gm->IsAndroid) {
        // The slider changes the power gradually: held at 1, it needs about 100 physics steps from
        // 0 to full.
        BoatEnginePower += BoatThrotle * 0.01f;
        // A forward slider cancels reverse at once: -0.6 becomes 0 instead of climbing back by
        // 0.01 a step.
        if (BoatEnginePower < 0 && BoatThrotle > 0) BoatEnginePower = 0;
        BoatEnginePower = Mathf::Clamp(BoatEnginePower, -1.f, 1.f);
        const float h = Input::GetAxis("Horizontal");
        if (h != 0 || BoatThrotle != 0) {
            c.roll = c.yaw = h;
            c.throttle = alive ? BoatEnginePower : -1;
            Move(c);
            return;
        }
    } else if (gm->TouchX != 0 || BoatThrotle != 0) {
        c.roll = c.yaw = gm->TouchX;
        c.throttle = alive ? BoatThrotle : -1;
        Move(c);
        return;
    }
    c.throttle = alive ? 0 : -1;
    Move(c);
}

void Floater::Move(const BoatCommand& c) {
    LastCommand = c;
    HasDriven = true;
    if (AeroplaneController* plane = plane_.get()) plane->Move(c.roll, c.pitch, c.yaw, c.throttle, c.airBrakes);
}

void Floater::DeclareFields(FieldRegistry& f) {
    f.Field("waterLevel", waterLevel);
    f.Field("floatHeight", floatHeight);
    f.Field("bounceDamp", bounceDamp);
    f.Field("InWater", InWater);
    f.Field("IsCharacter", IsCharacter);
    f.Field("IsPlane", IsPlane);
    f.Field("BoatEnginePower", BoatEnginePower);
    f.Field("BoatThrotle", BoatThrotle);
    f.Field("Throttle", LastCommand.throttle);
}

}  // namespace isles

/*
 * Keeps the orbit pivot on the showroom vehicle and turns it with mouse or touch input. LateUpdate
 * takes the vehicle and the active part from VehicleShop, turns to a stored angle when the target
 * changes, moves the camera toward its preset spot, then adds the player's input and limits the
 * pitch. The remembered targets separate a change of subject from ordinary orbiting, so they have
 * to be updated on every pass.
 */
#include "progression/ShopCamera.h"

#include <algorithm>

#include "aeroplane/AeroplaneController.h"
#include "common/GameManagerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/HelicopterController.h"
#include "progression/VehicleShop.h"
#include "vehicles/BikeController.h"
#include "vehicles/PackCarController.h"
#include "vehicles/VehicleManagerOld.h"
#include "water/Floater.h"

namespace isles {
namespace {

Transform* At(const std::vector<Ref<Transform>>& spots, int i) {
    return i >= 0 && i < static_cast<int>(spots.size()) ? spots[i].get() : nullptr;
}

}  // namespace

void ShopCamera::Awake() {
    // The shop receives the pivot's object, not the camera below it.
    if (VehicleShop* shop = TheShop.get()) shop->TheCam = &gameObject();
}

float ShopCamera::ClampAngle2(float angle, float min, float max) {
    if (angle < 0) angle += 360;
    // Angles above 180 stand for negative pitch. With limits -10 and 60, an angle of -5 becomes
    // 355 and stays, 340 is raised to 350, and 80 is cut to 60.
    if (angle > 180) return std::max(angle, min + 360);
    return std::min(angle, max);
}

Transform* ShopCamera::PresetFor(const VehicleManagerOld& v) const {
    const GameObject& go = v.gameObject();
    const bool floater = go.GetComponent<Floater>();
    const bool plane = go.GetComponent<AeroplaneController>();
    const int i = v.WhichCam;
    // The tests run in order and a later match replaces an earlier one, so the helicopter test has
    // the last word. A matching kind without a spot at this index sets null even if an earlier
    // test found one. A plane controller together with a Floater selects the boat spots.
    Transform* spot = nullptr;
    if (go.GetComponent<PackCarController>() && !floater) spot = At(VehiclePos, i);
    if (plane && floater) spot = At(BoatPos, i);
    if (go.GetComponent<BikeController>()) spot = At(BikePos, i);
    if (plane && !floater) spot = At(PlanePos, i);
    if (go.GetComponent<HelicopterController>()) spot = At(PlanePos, i);
    return spot;
}

void ShopCamera::LateUpdate() {
    VehicleShop* shop = TheShop.get();
    if (!shop) return;
    GameObject* shown = shop->ShownVehicle();
    TargetVeh = shown ? shown->GetComponent<VehicleManagerOld>() : nullptr;
    TargetPimp = shop->IsPimp ? shop->ActivePimp : Ref<PimpPart>();
    if (shop->IsPimp) {
        // The stored angle is applied only when the part changes; setting it on every frame would
        // undo the player's orbiting.
        if (TargetPimp != prevPimp_ && TargetPimp && TargetPimp->LookPos) transform().SetRotation(TargetPimp->LookPos->rotation());
    } else if (TargetVeh != PrevVeh && TargetVeh && TargetVeh->ShopCamPos) {
        transform().SetRotation(TargetVeh->ShopCamPos->rotation());
    }
    // Both are stored before the early return, and PrevVeh also follows the vehicle in customise
    // mode. Leaving that mode on the same vehicle therefore keeps the current view.
    prevPimp_ = TargetPimp;
    PrevVeh = TargetVeh;
    const VehicleManagerOld* v = TargetVeh.get();
    if (!v) return;

    if (Transform* cam = Cam.get())
        if (const Transform* spot = PresetFor(*v))
            cam->SetLocalPosition(Vector3::MoveTowards(cam->localPosition(), spot->localPosition(), kZoomSpeed * Time::deltaTime()));

    transform().SetPosition(v->transform().position());
    Vector3 e = transform().eulerAngles();
    const GameManagerFace* gm = GameManagerFace::Find();
    const float dt = Time::deltaTime();
    if (gm && gm->IsAndroid) {
        for (int t = 0; t < Input::touchCount(); ++t) {
            const Touch& touch = Input::GetTouch(t);
            // Touches on the left half do not orbit; those on the right half add up when there are
            // several.
            if (touch.position.x < Screen::width() * 0.5f) continue;
            e += Vector3{-Touchspeed * touch.deltaPosition.y * dt, Touchspeed * touch.deltaPosition.x * dt, 0};
        }
    } else {
        MouseX = Input::GetAxis("Mouse X") * MouseMultiplier;
        MouseY = Input::GetAxis("Mouse Y") * MouseMultiplier;
        // Moving the mouse up lowers the pitch angle. An axis value of 1 at speed 15 over a 0.02
        // second frame turns the pivot by 0.3 degrees.
        e += Vector3{-MouseY * RotateSpeed * dt, MouseX * RotateSpeed * dt, 0};
    }
    Xrot = ClampAngle2(e.x, MinX, MaxX);
    transform().SetEulerAngles({Xrot, e.y, 0});
}

void ShopCamera::DeclareFields(FieldRegistry& f) {
    f.Field("MaxX", MaxX);
    f.Field("MinX", MinX);
    f.Field("Xrot", Xrot);
    f.Field("RotateSpeed", RotateSpeed);
    f.Field("TargetVeh", TargetVeh);
}

}  // namespace isles

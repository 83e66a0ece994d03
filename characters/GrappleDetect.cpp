#include "characters/GrappleDetect.h"

#include "characters/GrapplingHook.h"
#include "common/GameManagerFace.h"
#include "common/MapTapFace.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {
namespace {

// Taps land this far in front of the camera before the aiming ray takes over (m).
constexpr float kTapDepth = 50;

}  // namespace

void GrappleDetect::DeclareFields(FieldRegistry& f) {
    f.Field("IsObject", IsObject);
    f.Field("GrappleForceMultiplier", GrappleForceMultiplier);
}

Vector3 GrappleDetect::PullPosition() const {
    return PullPoint ? PullPoint->transform().position() : transform().position();
}

void GrappleDetect::Tap(Vector2 screen) {
    GameManagerFace* gm = GameManagerFace::Find();
    if (gm && gm->IsMap) {
        // The full map's own rule decides whether the tap counts and where the marker goes.
        if (auto* rule = gameObject().scene().FindObjectOfType<MapTapFace>()) rule->TapAt(screen);
        return;
    }
    if (!TheHook)
        if (GameObject* go = gameObject().scene().FindWithTag("GrappleHook")) TheHook = go->GetComponent<GrapplingHook>();
    GrapplingHook* hook = TheHook.get();
    if (!hook || !hook->TargetPos || hook->IsSet()) return;
    const auto* own = gameObject().GetComponentInParent<VehicleManagerOld>();
    if (own && own->TheP) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Debug::Log("Clicked");
    hook->TargetPos->SetPosition(cam->ScreenToWorldPoint({screen.x, screen.y, kTapDepth}));
    hook->RayToTarget();
    hook->IsObjectPull = IsObject;
    hook->TheObjectPull = &gameObject();
}

}  // namespace isles

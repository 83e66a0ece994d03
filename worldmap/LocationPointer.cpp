/*
 * Steers a pointer in the world toward a destination or challenge checkpoint and keeps a distance
 * label over it. Update reads the challenge state and map location from TheMan, puts
 * TargetLocation at MapCamera's ActualPos, aims the pointer and, on foot, places it. LateUpdate
 * then places it for a player in a vehicle and projects its final position into the label's parent
 * rectangle, so the label step has to come last.
 */
#include "worldmap/LocationPointer.h"

#include <cmath>

#include "common/PlayerFace.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "progression/Challenge.h"
#include "progression/GameManagerChallengeFace.h"
#include "vehicles/VehicleManagerOld.h"
#include "worldmap/MapCam.h"

namespace isles {
namespace {

/// Closer than this the arrow body hides: the player has arrived (m).
constexpr float kArrivedDistance = 20;
/// The pointer's scale on foot.
constexpr float kOnFootScale = 0.2f;
/// The label sits this far above the pointer (m).
constexpr float kLabelLift = 1.2f;

}  // namespace

// Halves round away from zero before formatting, so 1234.5 is formatted as 1235.
std::string LocationPointer::DistanceText(float metres) { return Format::N0(std::round(static_cast<double>(metres))) + " M"; }

void LocationPointer::Awake() {
    if (TargetLocation) TargetLocation->transform().SetParent(nullptr, true);
}

void LocationPointer::Start() {
    if (!TargetPlayer)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TargetPlayer = p->GetComponent<PlayerFace>();
}

void LocationPointer::Show(const Ref<GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The vehicle reference is tested as well as the flag because LateUpdate dereferences it on the
// strength of this result.
bool LocationPointer::InVehicle() const { return TargetPlayer && TargetPlayer->InVehicle && TargetPlayer->TheVehicle; }

void LocationPointer::Update() {
    if (!TheMan || !TargetPlayer) return;
    GameManagerChallengeFace& man = *TheMan;
    Challenge* challenge = man.InChallenge ? man.TheChallenge.get() : nullptr;
    // The zero vector stands for "no destination", so a marker exactly at the world origin counts
    // as unmarked.
    const bool marked = man.MapLocation != Vector3::zero();
    const Ref<GameObject> label = DistanceShow ? Ref<GameObject>(&DistanceShow->gameObject()) : Ref<GameObject>();
    // A running challenge skips this exit, so the pointer keeps working with the map open or no
    // marker set.
    if (!challenge && (man.IsMap || !marked)) {
        Show(label, false);
        Show(VisibleParts, false);
        Show(TargetLocation, false);
        return;
    }
    const Vector3 player = TargetPlayer->transform().position();
    Show(label, !challenge);
    if (!challenge && TargetLocation) {
        Distance = Vector3::Distance(player, TargetLocation->transform().position());
        if (DistanceShow) DistanceShow->text = DistanceText(Distance);
    }
    // Must precede the copy into TargetLocation below, which takes its position from ActualPos: a
    // card at height 5 puts the target at 15.
    if (man.CardHunt && MapCamera) MapCamera->ActualPos = man.MapLocation + Vector3{0, 10, 0};
    if (TargetLocation) {
        if (MapCamera) TargetLocation->transform().SetPosition(MapCamera->ActualPos);
        // A challenge without a marker has no destination to show.
        Show(TargetLocation, marked);
    }

    if (!challenge) {
        if (TargetLocation) transform().LookAt(TargetLocation->transform().position());
    } else if (!challenge->CheckPoints.empty()) {
        // A course without checkpoints (a creative map) has nothing to aim at.
        Transform* next = challenge->FirstPos.get();
        // With the next checkpoint missing or inactive, the aim falls back to the last one; back()
        // is valid because this branch requires a non-empty list.
        if (!next || !next->gameObject().activeInHierarchy()) next = challenge->CheckPoints.back().get();
        if (next) transform().LookAt(next->position());
    }

    if (!InVehicle()) {
        transform().SetPosition(player + Offset + PlayerOffset);
        transform().SetLocalScale(Vector3::one() * kOnFootScale);
    }
    // Without a TargetLocation this is false, which hides the arrow body even during a challenge.
    const bool far = TargetLocation && Vector3::Distance(player, TargetLocation->transform().position()) > kArrivedDistance;
    Show(VisibleParts, far && (!challenge || challenge->WhichGameType == 0));
}

void LocationPointer::LateUpdate() {
    if (!TargetPlayer) return;
    if (InVehicle()) {
        const Vector3 player = TargetPlayer->transform().position();
        // GpsDist takes the place of PlayerOffset here; a vehicle lacking this component leaves
        // the scale as it was.
        if (auto* vm = TargetPlayer->TheVehicle->GetComponent<VehicleManagerOld>()) {
            transform().SetPosition(player + Offset + vm->GpsDist);
            transform().SetLocalScale(vm->GpsScale);
        } else {
            transform().SetPosition(player + Offset);
        }
    }
    PlaceLabel();
}

// The label is a HUD text: it always faces the main camera, so only its place follows the pointer.
void LocationPointer::PlaceLabel() {
    Text* text = DistanceShow.get();
    if (!text || !text->gameObject().activeInHierarchy()) return;
    Camera* cam = Camera::main();
    auto* rect = text->gameObject().GetComponent<RectTransform>();
    Transform* parent = text->transform().parent();
    auto* area = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!cam || !rect || !area) return;
    const Vector3 screen = cam->WorldToScreenPoint(transform().position() + Vector3{0, kLabelLift, 0});
    // A point behind the camera has no meaningful screen place, so the text is disabled there
    // while its object stays active.
    text->SetEnabled(screen.z > 0);
    const Vector2 unit = area->pixelScale();
    if (unit.x <= 0 || unit.y <= 0) return;
    const UiRect& r = area->screenRect();
    rect->anchorMin = rect->anchorMax = UiAnchor::BottomLeft;
    // Screen pixels become the parent's units, measured from its bottom-left corner: x 900 with
    // the area starting at 100 and 2 pixels per unit gives 400.
    rect->anchoredPosition = {(screen.x - r.x) / unit.x, (screen.y - r.y) / unit.y};
}

}  // namespace isles

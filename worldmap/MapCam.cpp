/*
 * Runs the minimap and full-map views from the shared IsMap, MapScale and MapLocation values in
 * TheMan. Update turns keys into map toggles and slider steps, and TapAt writes a new MapLocation.
 * LateUpdate then applies the zoom, places arrow, marker and cameras, and switches between the two
 * views. While the map is open it ends by casting MapLocation down to the ground, and the hit
 * becomes ActualPos.
 */
#include "worldmap/MapCam.h"

#include <cmath>

#include "common/PlayerFace.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "progression/GameManagerChallengeFace.h"
#include "vehicles/Shipment.h"

namespace isles {
namespace {

/// The full-map camera waits this high over the player while the map is closed (m).
constexpr float kParkHeight = 5000;
/// A tap lands this far in front of the full-map camera (m).
constexpr float kTapDepth = 50;
/// Taps count only closer to the screen centre than this, right and up (px).
constexpr float kTapMaxRight = 440, kTapMaxUp = 240;
/// The marker pulses up to this multiple of its size.
constexpr float kPulseGrowth = 10;
/// A key press or wheel notch moves the zoom slider by this share of its range.
constexpr float kZoomStep = 0.1f;

// Heading in degrees from +z toward +x: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float HeadingOf(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * Rad2Deg;
}

}  // namespace

void MapCam::Awake() {
    if (!TheMan)
        if (GameManagerFace* hub = GameManagerFace::Find()) TheMan = hub->gameObject().GetComponent<GameManagerChallengeFace>();
    if (TheMan) TheMan->TheMapCam = FullMapCam;
    if (Arrow) {
        Arrow->transform().SetParent(nullptr, true);
        // Read after detaching, because LateUpdate multiplies this value into the local scale of
        // the now parentless arrow.
        OrigiArrowScale = Arrow->transform().localScale();
    }
    if (FullMapCam) OrigiSize = FullMapCam->orthographicSize;
    if (LocationPointer) OrigiLocationScale = LocationPointer->transform().localScale();
    if (!SmallMapCam || !FullMapCam) Debug::LogWarning("MapCam: a map camera is missing; the maps stay dark");
}

// The player's components may be added after the map rig is built.
void MapCam::Start() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = p->GetComponent<PlayerFace>();
}

void MapCam::DisableCam() {
    ShowCamera(SmallMapCam, false);
    ShowCamera(FullMapCam, false);
}

void MapCam::ShowCamera(const Ref<Camera>& cam, bool on) {
    if (cam && cam->gameObject().activeSelf() != on) cam->gameObject().SetActive(on);
}

void MapCam::Update() {
    // Pausing blocks the keys here, but LateUpdate does not test it and keeps placing the views.
    if (Disable || !TheMan || TheMan->IsPaused) return;
    if (Input::GetKeyDown(Key::M)) TheMan->IsMap = !TheMan->IsMap;
    if (!TheMan->IsMap) return;
    if (Input::GetKeyDown(Key::Equals)) Zoom(-1);
    if (Input::GetKeyDown(Key::Minus)) Zoom(1);
}

void MapCam::Zoom(float steps) {
    // The step follows the slider's range: from 0.5 to 2.5, one step is 0.1 * 2 = 0.2.
    if (Slider* s = ZoomSlider.get()) s->SetValue(s->value() + steps * kZoomStep * (s->maxValue() - s->minValue()));
}

void MapCam::LateUpdate() {
    if (Disable || !TheMan) return;
    GameManagerChallengeFace& man = *TheMan;
    const bool open = man.IsMap;
    const float scale = man.MapScale;
    Transform* player = TheP ? &TheP->transform() : nullptr;
    Transform* arrow = Arrow ? &Arrow->transform() : nullptr;
    Camera* full = FullMapCam.get();

    if (arrow && player) arrow->SetPosition(player->position() + ArrowPos);
    // Computed from the stored size each frame, so the zoom never compounds: 500 at scale 2 stays
    // 1000.
    if (full) full->orthographicSize = OrigiSize * scale;
    const bool onMission = Shipment && Shipment->OnMission;
    if (man.CardHunt || onMission) ActualPos = man.MapLocation;

    const bool marked = man.MapLocation != Vector3::zero();
    if (marked && open) {
        if (LocationPointer) {
            Transform& marker = LocationPointer->transform();
            LocationPointer->SetActive(true);
            marker.SetParent(nullptr, true);
            if (RayCast) RayCast->transform().SetParent(nullptr, true);
            marker.SetPosition(man.MapLocation);
            const Vector3 base = OrigiLocationScale * scale;
            // Each time AttentionRate seconds have passed the marker snaps back to its base size,
            // then grows until the next reset. With a base of (1, 1, 1) and scale 1 it covers
            // about 15.6 units at 100 per second, reaching full size in roughly 0.16 s and holding
            // it. Speed and distance both carry the scale, so the timing is the same at every
            // zoom.
            if (AttentionTimestamp < Time::time()) {
                AttentionTimestamp = Time::time() + AttentionRate;
                marker.SetLocalScale(base);
            } else {
                marker.SetLocalScale(Vector3::MoveTowards(marker.localScale(), base * kPulseGrowth, 100 * scale * Time::deltaTime()));
            }
        }
        if (arrow) arrow->SetLocalScale(OrigiArrowScale * scale);
    } else {
        // Following the player only while closed centres the next opening on them and leaves the
        // camera's position alone once the map is open.
        if (!open && full && player) {
            full->transform().SetParent(nullptr, true);
            const Vector3 p = player->position();
            full->transform().SetPosition({p.x, kParkHeight, p.z});
        }
        if (LocationPointer) LocationPointer->SetActive(false);
        if (arrow) arrow->SetLocalScale(open ? OrigiArrowScale * scale : OrigiArrowScale);
    }

    ShowCamera(FullMapCam, open);
    ShowCamera(SmallMapCam, !open);
    if (open) {
        transform().SetPosition(FullMapOffset);
        // Runs after the card hunt or mission assignment above, so a ground hit replaces that
        // ActualPos while the map is open.
        SetNewLocation();
    } else if (player) {
        transform().SetPosition(player->position() + Offset);
    }
    if (arrow && player) arrow->SetRotation(Quaternion::Euler(-90, 0, HeadingOf(*player)));
}

void MapCam::SetNewLocation() {
    if (!TheMan) return;
    Vector3 from = TheMan->MapLocation;
    if (RayCast) {
        RayCast->transform().SetPosition(from);
        from = RayCast->transform().position();
    }
    RaycastHit hit;
    // A miss leaves the previous ActualPos in place.
    if (Physics::Raycast(from, Vector3::down(), hit, Mathf::Infinity, GroundMask)) ActualPos = hit.point;
}

bool MapCam::TapAt(Vector2 screen) {
    Camera* full = FullMapCam.get();
    if (!TheMan || !TheMan->IsMap || !full) return false;
    const Vector2 offset = screen - Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // On a 1920 x 1080 screen the centre is (960, 540), so x must be below 1400 and y below 780;
    // there is no limit to the left or downward. The negated form also rejects NaN coordinates.
    if (!(offset.x < kTapMaxRight && offset.y < kTapMaxUp)) return false;
    TheMan->MapLocation = full->ScreenToWorldPoint({screen.x, screen.y, kTapDepth});
    return true;
}

}  // namespace isles

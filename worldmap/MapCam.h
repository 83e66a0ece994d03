#pragma once
/// The map cameras: the minimap rig that follows the player, and the orthographic full map
/// with its zoom, the player arrow, and the destination marker that pulses on the full map and
/// is dropped onto the ground below a tap.
#include <cstdint>

#include "common/MapTapFace.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"

namespace isles {

class GameManagerChallengeFace;
class PlayerFace;
class Shipment;

class MapCam : public MapTapFace {
public:
    /// The player (the object tagged "Player" when unset).
    Ref<PlayerFace> TheP;
    /// The minimap rig's height above the player (m).
    Vector3 Offset{0, 200, 0};
    /// Where the rig sits while the full map is open (m).
    Vector3 FullMapOffset{0, 1000, 0};
    /// The player arrow icon, and its offset from the player (m).
    Ref<GameObject> Arrow;
    Vector3 ArrowPos{0, 40, 0};
    Ref<GameManagerChallengeFace> TheMan;
    Ref<Camera> SmallMapCam, FullMapCam;
    /// The marker shown on the full map.
    Ref<GameObject> LocationPointer;
    /// The probe that drops the marker onto the ground.
    Ref<GameObject> RayCast;
    /// The destination on the ground.
    Vector3 ActualPos{};
    /// The full-map camera's orthographic size at creation (m).
    float OrigiSize = 0;
    Vector3 OrigiArrowScale{1, 1, 1}, OrigiLocationScale{1, 1, 1};
    /// Seconds between the marker's pulses.
    float AttentionRate = 1;
    float AttentionTimestamp = 0;
    /// The views are suspended (the photo routine).
    bool Disable = false;
    /// The delivery job holder whose running job steers the destination, if any.
    Ref<isles::Shipment> Shipment;
    /// The full map's zoom slider, which the keyboard and the mouse wheel move too.
    Ref<Slider> ZoomSlider;
    /// Layers the ground probe hits.
    uint32_t GroundMask = Physics::DefaultRaycastLayers;

    /// Hides both map cameras (before a screenshot).
    void DisableCam();
    /// Drops the marker onto the ground: the first hit straight below it becomes the destination.
    void SetNewLocation();
    /// A tap on the open full map at screen pixels (origin bottom-left): the marker goes to the
    /// tapped point, 50 m below the map camera. Only taps less than 440 px right of and 240 px
    /// above the screen centre count; false when the tap did not count.
    bool TapAt(Vector2 screen) override;
    /// Moves the zoom slider by steps of its range (keys and wheel).
    void Zoom(float steps);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowCamera(const Ref<Camera>& cam, bool on);
};

}  // namespace isles

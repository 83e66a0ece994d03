#pragma once
/// The 3D pointer above the player or the player's vehicle: it turns toward the marked
/// destination with the distance in metres under it, and toward the next checkpoint during a
/// challenge. With no marker and no challenge it is hidden.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class GameManagerChallengeFace;
class MapCam;
class PlayerFace;

class LocationPointer : public Behaviour {
public:
    /// The player (the object tagged "Player" when unset).
    Ref<PlayerFace> TargetPlayer;
    /// The destination object, placed on the destination and shown while it is guided to.
    Ref<GameObject> TargetLocation;
    Ref<GameManagerChallengeFace> TheMan;
    /// The arrow body.
    Ref<GameObject> VisibleParts;
    /// Height of the pointer above the player (m).
    Vector3 Offset{0, 3.2f, 0};
    Ref<MapCam> MapCamera;
    /// The extra offset on foot (m).
    Vector3 PlayerOffset{0, -0.6f, 0};
    /// The distance label: a HUD text kept over the pointer on screen.
    Ref<Text> DistanceShow;
    /// Player to destination (m).
    float Distance = 0;

    /// "1,234 M": the distance rounded to whole metres with thousands separators.
    static std::string DistanceText(float metres);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Show(const Ref<GameObject>& go, bool on);
    void PlaceLabel();
    bool InVehicle() const;
};

}  // namespace isles

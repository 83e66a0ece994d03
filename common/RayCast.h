#pragma once
/// A ray probe along its object's forward axis. As the map editor's placement ray it finds the
/// placed block under the crosshair (never the player or the preview), highlights it, and picks
/// the block's snap point nearest the hit; as a plain probe (Check) it is a vehicle's front
/// check and the camera's wall, back and line-of-sight checks.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CreativeEditorFace;

class RayCast : public Behaviour {
public:
    /// The layer mask value every editor and probe ray uses: layers 0 and 3.
    static constexpr int IgnoreRaycastLayer = 9;

    /// Ray length in metres.
    float Dist = 5;
    bool HasHit = false;
    /// The last accepted hit; its collider is not kept, as it may be gone by the next cast.
    RaycastHit Hit;
    Vector3 HitPos{};
    /// The placed block under the crosshair (the object of the nearest CreativeBlock).
    Ref<GameObject> HitObj;
    Ref<GameObject> PrevObj;
    /// The hit block's snap point nearest the hit.
    int WhichSnap = 0;
    /// The hit point the snap search last ran for.
    Vector3 PrevHit{};
    float MinDist = 10000;
    Ref<CreativeEditorFace> TheMan;
    /// When set, Check casts toward this transform instead of forward, stopping 0.3 m short of
    /// it (the camera's line of sight to the player).
    Ref<Transform> Target;
    /// Check runs every physics step; otherwise its owner calls it.
    bool CheckEachStep = false;

    /// Casts the placement ray. Distt and IgLayer are not used: the ray keeps its own length
    /// and the shared mask. creativeTool is the selected preview, which the ray ignores.
    void CreativeRaycast(float Distt, int IgLayer, GameObject* creativeTool);
    /// A forward probe: HasHit and HitPos for a hit that is not the player.
    void Check();
    void FixedUpdate() override;

    void DeclareFields(FieldRegistry& f) override;

private:
    void Reject();
};

}  // namespace isles

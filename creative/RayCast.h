#pragma once
/// The map editor's placement ray from the editor camera: finds the placed block under the
/// crosshair (never the player or the preview), highlights it, and picks the block's snap
/// point nearest the hit. Check() is the same ray as a plain forward probe.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CreativeManager;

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
    Ref<CreativeManager> TheMan;

    /// Casts the placement ray. Distt and IgLayer are not used: the ray keeps its own length
    /// and the shared mask. creativeTool is the selected preview, which the ray ignores.
    void CreativeRaycast(float Distt, int IgLayer, GameObject* creativeTool);
    /// A forward probe: HasHit and HitPos for a hit that is not the player.
    void Check();

    void DeclareFields(FieldRegistry& f) override;

private:
    void Reject();
};

}  // namespace isles

/*
 * Casts a ray along the component's forward axis and leaves the result in its public fields.
 * CreativeRaycast accepts only a hit on a placed block, has the manager highlight it and then
 * searches its snap points. Check accepts any surface but the player. Both write HasHit and
 * HitPos, so the later call of the two decides what they hold.
 */
#include "creative/RayCast.h"

#include "characters/Player.h"
#include "creative/CreativeBlock.h"
#include "creative/CreativeManager.h"
#include "creative/CreativeTool.h"
#include "creative/Snap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"

namespace isles {
namespace {

bool IsPlayer(const GameObject& go) { return go.CompareTag("Player") || go.GetComponentInParent<Player>(); }

// The walk starts at go itself, so the root counts as inside; a null root gives false.
bool IsInside(const GameObject& go, const GameObject* root) {
    for (Transform* t = &go.transform(); t && root; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

// HitPos, PrevObj and WhichSnap keep their last values, so read them only while HasHit is true.
void RayCast::Reject() {
    HasHit = false;
    HitObj = nullptr;
}

void RayCast::CreativeRaycast(float, int, GameObject* creativeTool) {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, Dist, IgnoreRaycastLayer)) {
        Reject();
        if (TheMan) {
            TheMan->RevertHighLight();
            TheMan->RevertHighLightRot();
        }
        return;
    }
    GameObject& go = hit.collider->gameObject();
    CreativeBlock* block = go.GetComponentInParent<CreativeBlock>();
    // Only the first hit is judged: a player or preview in front of a block ends the cast, and the
    // ray does not look behind it. Unlike a miss, this path leaves the highlight as it is.
    if (IsPlayer(go) || IsInside(go, creativeTool) || go.GetComponentInParent<CreativeTool>() || !block) {
        Reject();
        return;
    }
    MinDist = 10000;
    HitObj = &block->gameObject();
    // The highlight goes first so that the block highlighted before (PrevObj) is reverted.
    if (TheMan) {
        if (TheMan->WhichObj == 0)
            TheMan->HighLight();
        else
            TheMan->HighLightRot();
    }
    PrevObj = HitObj;
    HasHit = true;
    Hit = hit;
    Hit.collider = nullptr;
    Hit.rigidbody = nullptr;
    HitPos = hit.point;
    Snap* snap = go.GetComponentInParent<Snap>();
    // A ray resting on the same point skips the search and keeps the earlier WhichSnap.
    if (snap && HitPos != PrevHit) {
        for (size_t i = 0; i < snap->SnapObjs.size(); ++i) {
            if (!snap->SnapObjs[i]) continue;
            float d = Vector3::Distance(HitPos, snap->SnapObjs[i]->position());
            // ">=": of two points at the same distance the later one wins.
            if (MinDist >= d) {
                // The index is the position in SnapObjs with empty slots counted. Distances 2, 1
                // and 1 select index 2.
                WhichSnap = static_cast<int>(i);
                MinDist = d;
            }
        }
        PrevHit = HitPos;
    }
}

// Leaves HitObj and the highlight alone, and on a miss HitPos keeps its old value.
void RayCast::Check() {
    RaycastHit hit;
    if (Physics::Raycast(transform().position(), transform().forward(), hit, Dist, IgnoreRaycastLayer) &&
        !IsPlayer(hit.collider->gameObject())) {
        HasHit = true;
        HitPos = hit.point;
    } else {
        HasHit = false;
    }
}

void RayCast::DeclareFields(FieldRegistry& f) {
    f.Field("Dist", Dist);
    f.Field("HasHit", HasHit);
    f.Field("HitPos", HitPos);
    f.Field("HitObj", HitObj);
    f.Field("WhichSnap", WhichSnap);
}

}  // namespace isles

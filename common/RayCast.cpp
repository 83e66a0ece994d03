/*
 * Runs two separate probes that share HasHit and HitPos. CreativeRaycast looks only at the first
 * collider its ray meets, accepts it if it belongs to a placed block, and then drives the
 * highlight and the snap search. Check goes through the hits along its ray and accepts the first
 * that passes its filters. Check leaves HitObj, Hit and WhichSnap alone, so those describe the
 * last placement cast only.
 */
#include "common/RayCast.h"

#include "common/CreativeBlock.h"
#include "common/CreativeEditorFace.h"
#include "common/CreativeTool.h"
#include "common/PlayerFace.h"
#include "common/Snap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"

namespace isles {
namespace {

bool IsPlayer(const GameObject& go) { return go.CompareTag("Player") || go.GetComponentInParent<PlayerFace>(); }

// Climbs from go through its parents, so go itself counts as inside root. A null root gives false,
// which covers a cast with no preview selected.
bool IsInside(const GameObject& go, const GameObject* root) {
    for (Transform* t = &go.transform(); t && root; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

// Hit, HitPos, PrevObj and WhichSnap keep their old values, so HasHit must be tested before they
// are read.
void RayCast::Reject() {
    HasHit = false;
    HitObj = nullptr;
}

void RayCast::CreativeRaycast(float, int, GameObject* creativeTool) {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, Dist, IgnoreRaycastLayer)) {
        Reject();
        // Both kinds of highlight are reverted, whichever one WhichObj selected.
        if (TheMan) {
            TheMan->RevertHighLight();
            TheMan->RevertHighLightRot();
        }
        return;
    }
    GameObject& go = hit.collider->gameObject();
    CreativeBlock* block = go.GetComponentInParent<CreativeBlock>();
    // The cast does not continue behind a rejected collider: a player or preview standing in front
    // of a block makes the result a miss.
    if (IsPlayer(go) || IsInside(go, creativeTool) || go.GetComponentInParent<CreativeTool>() || !block) {
        Reject();
        return;
    }
    // Starting value for the search below, which any snap point within 10000 of the hit replaces.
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
    // While the hit point stays the same the search is skipped and WhichSnap stands.
    if (snap && HitPos != PrevHit) {
        for (size_t i = 0; i < snap->SnapObjs.size(); ++i) {
            // An empty slot is skipped but still counted, so WhichSnap remains an index into
            // SnapObjs: with slot 0 empty and distances 2 and 1 in slots 1 and 2, it ends as 2.
            if (!snap->SnapObjs[i]) continue;
            float d = Vector3::Distance(HitPos, snap->SnapObjs[i]->position());
            // ">=": of two points at the same distance the later one wins.
            if (MinDist >= d) {
                WhichSnap = static_cast<int>(i);
                MinDist = d;
            }
        }
        PrevHit = HitPos;
    }
}

void RayCast::Check() {
    const Vector3 origin = transform().position();
    Vector3 dir = transform().forward();
    float length = Dist;
    if (Target) {
        dir = Target->position() - origin;
        // A target 5 m away gives a 4.7 m ray; one within 0.3 m gives no ray at all and leaves
        // HasHit false.
        length = dir.magnitude() - 0.3f;
    }
    HasHit = false;
    if (length <= 0 || dir.sqrMagnitude() <= 0) return;
    // Starting from the root skips the colliders of the whole hierarchy the probe belongs to, not
    // just those below the probe.
    const Transform* self = transform().root();
    // Triggers are skipped: every vehicle carries a boarding zone wider than its body.
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, dir.normalized(), length, IgnoreRaycastLayer, QueryTriggerInteraction::Ignore)) {
        const Transform& t = hit.collider->transform();
        if (&t == self || t.IsChildOf(*self)) continue;
        if (Target && (&t == Target.get() || t.IsChildOf(*Target))) continue;
        if (IsPlayer(hit.collider->gameObject())) continue;
        HasHit = true;
        HitPos = hit.point;
        return;
    }
}

void RayCast::FixedUpdate() {
    if (CheckEachStep) Check();
}

void RayCast::DeclareFields(FieldRegistry& f) {
    f.Field("Dist", Dist);
    f.Field("HasHit", HasHit);
    f.Field("HitPos", HitPos);
    f.Field("HitObj", HitObj);
    f.Field("WhichSnap", WhichSnap);
}

}  // namespace isles

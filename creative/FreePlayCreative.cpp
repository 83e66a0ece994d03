/*
 * Shows or hides a free-play map's objects by their distance from the player, and destroys them
 * when the map is reset. Optimisation leaves the objects as they are until a player transform is
 * known.
 */
#include "creative/FreePlayCreative.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

void FreePlayCreative::Awake() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = &p->transform();
}

void FreePlayCreative::Optimisation() {
    // Read again on each call, so a changed setting takes effect at the next pass.
    MinDist = Prefs::GetFloat(std::string(PrefsKeys::ObjectDistance));
    if (!TheP) return;
    const Vector3 at = TheP->position();
    for (const auto& obj : TheObjs) {
        if (!obj) continue;
        Dist = Vector3::Distance(at, obj->transform().position());
        // Strictly nearer: an object at exactly MinDist is hidden.
        obj->SetActive(Dist < MinDist);
    }
}

void FreePlayCreative::ResetFreePlay() {
    Scene& s = gameObject().scene();
    for (const auto& obj : TheObjs)
        if (obj) s.Destroy(obj.get());
    TheObjs.clear();
    gameObject().SetActive(false);
}

void FreePlayCreative::DeclareFields(FieldRegistry& f) {
    f.Field("Dist", Dist);
    f.Field("MinDist", MinDist);
    f.ReadOnly("ObjectCount", [this] { return FieldValue(static_cast<int>(TheObjs.size())); });
}

}  // namespace isles

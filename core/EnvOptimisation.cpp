/*
 * Runs two timers from one Update: one switches the scenery groups by their distance to the
 * player, the other triggers the free-play pass.
 */
#include "core/EnvOptimisation.h"

#include "common/PrefsKeys.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace isles {

void EnvOptimisation::Awake() { TheP = gameObject().scene().FindWithTag("Player"); }

void EnvOptimisation::FreePOpt() {
    if (TheFree) TheFree->Optimisation();
}

void EnvOptimisation::Update() {
    const float now = Time::time();
    // Read every frame, so the saved setting replaces whatever the field held.
    MinDist = Prefs::GetFloat(std::string(PrefsKeys::ObjectDistance));
    if (timestamp2 < now) {
        // With CheckRate 3 this pass comes about every 4 seconds and the group check every 3.
        timestamp2 = now + CheckRate + 1;
        FreePOpt();
    }
    if (timestamp < now) {
        timestamp = now + CheckRate;
        // Without a player, distances are measured from the world's origin.
        const Vector3 player = TheP ? TheP->transform().position() : Vector3{};
        for (const auto& ref : TheGroups) {
            GameObject* group = ref.get();
            if (!group) continue;
            TheDist = Vector3::Distance(group->transform().position(), player);
            group->SetActive(TheDist <= MinDist);
        }
    }
}

void EnvOptimisation::DeclareFields(FieldRegistry& f) {
    f.Field("MinDist", MinDist);
    f.Field("CheckRate", CheckRate);
}

}  // namespace isles

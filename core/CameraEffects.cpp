/*
 * Reads the setting afresh on each call and enables at most one of the two effects, so a changed
 * setting shows at the next call.
 */
#include "core/CameraEffects.h"

#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"

namespace isles {

void CameraEffects::ManualUpdate() {
    const int view = Prefs::GetInt(std::string(PrefsKeys::GameView));
    if (view < 0 || view > 2) return;
    if (TheEffects[0]) TheEffects[0]->SetEnabled(view == 1);
    if (TheEffects[1]) TheEffects[1]->SetEnabled(view == 2);
}

}  // namespace isles

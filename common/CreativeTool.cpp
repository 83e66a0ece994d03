/*
 * Reapplies LocalRot to the preview every frame, so a changed angle or a switch between world and
 * holder-relative rotation shows by the next Update; without a TargetObj it does nothing.
 */
#include "common/CreativeTool.h"

#include "engine/scene/Fields.h"

namespace isles {

void CreativeTool::ApplyRotation() {
    if (!TargetObj) return;
    if (UseRealRot)
        TargetObj->SetEulerAngles(LocalRot);
    else
        TargetObj->SetLocalEulerAngles(LocalRot);
}

void CreativeTool::Update() { ApplyRotation(); }

void CreativeTool::DeclareFields(FieldRegistry& f) {
    f.Field("YPos", YPos);
    f.Field("LocalRot", LocalRot);
    f.Field("UseRealRot", UseRealRot);
    f.Field("PartNameId", PartNameId);
}

}  // namespace isles

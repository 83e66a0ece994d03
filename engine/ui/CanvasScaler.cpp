/*
 * Divides screen height by the reference height: 900 pixels against a reference of 450 gives 2.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/scene/Fields.h"

namespace isles {

float CanvasScaler::ScaleFor(int screenHeight) const {
    return referenceHeight > 0 ? static_cast<float>(screenHeight) / referenceHeight : 1.f;
}

void CanvasScaler::DeclareFields(FieldRegistry& f) { f.Field("referenceHeight", referenceHeight); }

}  // namespace isles

/*
 * Declares the three group settings as fields, under the names of their members.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Fields.h"

namespace isles {

void CanvasGroup::DeclareFields(FieldRegistry& f) {
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace isles

#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"

namespace isles {

void Graphic::DeclareFields(FieldRegistry& f) {
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

}  // namespace isles

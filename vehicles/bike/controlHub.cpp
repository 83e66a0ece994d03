/*
 * Registers the hub's input values under their own names, so code working through the field
 * registry can reach them; the Rider reference is not registered.
 */
#include "vehicles/bike/controlHub.h"

#include "engine/scene/Fields.h"

namespace isles {

void controlHub::DeclareFields(FieldRegistry& f) {
    f.Field("Vertical", Vertical);
    f.Field("Horizontal", Horizontal);
    f.Field("VerticalMassShift", VerticalMassShift);
    f.Field("HorizontalMassShift", HorizontalMassShift);
    f.Field("ESPMode", ESPMode);
    f.Field("rearBrakeOn", rearBrakeOn);
    f.Field("restartBike", restartBike);
    f.Field("fullRestartBike", fullRestartBike);
    f.Field("reverse", reverse);
}

}  // namespace isles

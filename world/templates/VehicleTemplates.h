#pragma once
/// One template per vehicle model. Each builds the root (tagged "Car", police "CopCar"), its
/// solid box and entry trigger, seats, doors, hand and foot targets, camera and shop spots,
/// map icon anchor, grapple points, wheels where it has them, and its own low-poly look.
/// Build attaches each kind's drive components (world/templates/VehicleDrives).
#include "engine/scene/Scene.h"
#include "world/gen/VehicleCatalog.h"

namespace isles {

class VehicleTemplates {
public:
    /// The template of a model.
    static Template For(VehicleModel model);
    /// Builds one vehicle at the origin.
    static GameObject* Build(Scene& scene, VehicleModel model);
    /// The body, seats, wheels and spots only, without the drive (traffic gets its own).
    static GameObject* BuildShape(Scene& scene, VehicleModel model);
};

}  // namespace isles

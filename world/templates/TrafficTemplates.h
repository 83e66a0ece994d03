#pragma once
/// The spawners' templates: traffic cars and police cars ready for an AI driver (the arcade
/// drive, the forward probes and the pilot agent, no route yet), and their drivers.
#include <vector>

#include "engine/scene/Scene.h"

namespace isles {

class TrafficTemplates {
public:
    /// Road cars for traffic; the spawners never draw the last one.
    static std::vector<Template> Cars();
    /// Police cars (tagged "CopCar"); the spawners never draw the last one.
    static std::vector<Template> CopCars();
    static Template Driver();
    static Template CopDriver();
    /// Pedestrians for the walkway spawners; the spawners never draw the last one.
    static std::vector<Template> Pedestrians();
    static std::vector<Template> Officers();
};

}  // namespace isles

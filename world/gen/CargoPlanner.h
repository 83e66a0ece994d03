#pragma once
/// Places the cargo jobs' points on the main island's roads: lumber yards, petrol factories,
/// the auto shops petrol goes to, the coffee factory and its customers. Points of one list stand
/// at least kMinApart metres apart, so every delivery has a next point in the jobs' distance
/// band wherever the last one ended.
#include <vector>

#include "world/gen/WorldLayout.h"

namespace isles {

struct CargoSites {
    std::vector<Pose> lumberYards, petrolFactories, autoShops, coffeeFactories, coffeeShops;
};

class CargoPlanner {
public:
    /// Least distance between two points of one list, metres (the jobs' shortest delivery).
    static constexpr float kMinApart = 520;

    static CargoSites Plan(const WorldLayout& w);
};

}  // namespace isles

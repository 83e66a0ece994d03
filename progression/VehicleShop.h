#pragma once
/// The vehicle showroom: open or not, the vehicles it shows and the one on show.
#include "common/VehicleShopFace.h"

namespace isles {

class VehicleShop : public VehicleShopFace {};

}  // namespace isles

#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class CustomCar : public Behaviour {}; }

#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class BikeController : public Behaviour {}; }

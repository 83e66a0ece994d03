#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class AeroplaneUserControl2Axis : public Behaviour {}; }

#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class AeroplaneUserControl4Axis : public Behaviour {}; }

#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class AeroplaneController : public Behaviour {}; }

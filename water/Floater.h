#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class Floater : public Behaviour {}; }

#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class ArcadeCarController : public Behaviour {}; }

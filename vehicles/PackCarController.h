#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class PackCarController : public Behaviour {}; }

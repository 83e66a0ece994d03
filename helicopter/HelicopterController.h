#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class HelicopterController : public Behaviour {}; }

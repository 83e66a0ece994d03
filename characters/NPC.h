#pragma once
#include "engine/scene/Behaviour.h"
namespace isles { class NPC : public Behaviour {}; }

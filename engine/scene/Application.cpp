/*
 * Sets the quitting flag even when no engine is current.
 */
#include "engine/scene/Application.h"

#include "engine/scene/Engine.h"

namespace isles {

void Application::Quit() {
    quitting_ = true;
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

}  // namespace isles

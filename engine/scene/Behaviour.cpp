/*
 * Passes routines to the current engine and UI handlers to the object's scene, while named
 * messages stay in the behaviour's own map.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Engine.h"

namespace isles {

Behaviour::~Behaviour() {
    // A behaviour may outlive the engine, and then there are no routines to stop.
    if (Engine::HasCurrent()) Engine::Current().routines().StopAll(this);
}

void Behaviour::StartRoutine(Routine routine) {
    Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

void Behaviour::BindHandler(const std::string& name, std::function<void(const HandlerArg&)> handler) {
    gameObject().scene().handlers().Bind(this, name, std::move(handler));
}

void Behaviour::OnMessage(const std::string& name, std::function<void()> handler) {
    // Registering a name again replaces its earlier handler.
    messages_[name] = std::move(handler);
}

bool Behaviour::ReceiveMessage(const std::string& name) {
    auto it = messages_.find(name);
    if (it == messages_.end()) return false;
    it->second();
    return true;
}

}  // namespace isles

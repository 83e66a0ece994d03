/*
 * Derives readable class names from run-time type information and applies changes of the enabled
 * switch.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace isles {

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Updates the cached activity and handle flags before the scene refreshes the component.
    SetHostActive(gameObject_->activeInHierarchy());
    gameObject_->scene().RefreshComponent(this);
}


}  // namespace isles

// Animator: parameters by name or id.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {
using PT = AnimatorControllerParameterType;

// The return after the switch covers a value that matches no enumerator.
const char* KindName(PT t) {
    switch (t) {
        case PT::Float: return "float";
        case PT::Int: return "int";
        case PT::Bool: return "bool";
        case PT::Trigger: return "trigger";
    }
    return "";
}
}  // namespace

// Finds a parameter's index, which is also its index in values_, or returns -1 after a warning.
// The type must match, except that a trigger also passes where a bool is asked for, so SetBool and
// GetBool work on triggers; SetTrigger on a bool is refused. Without a controller every lookup
// fails the same way.
int Animator::Param(int id, PT type, std::string_view name) const {
    if (controller_) {
        int i = controller_->FindParameter(id);
        if (i >= 0) {
            PT actual = controller_->parameters()[i].type;
            if (actual == type || (type == PT::Bool && actual == PT::Trigger)) return i;
        }
    }
    // Each id is reported once, so a call repeated every frame does not flood the log. The list
    // holds ids only: after one warning, a failure on the same id with another type is silent too.
    if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
        warned_.push_back(id);
        // Callers that pass an id give an empty name, so only the number can be printed.
        if (name.empty())
            Debug::LogWarningf("Animator on '{}' has no {} parameter #{}", gameObject().name, KindName(type), id);
        else
            Debug::LogWarningf("Animator on '{}' has no {} parameter '{}'", gameObject().name, KindName(type), name);
    }
    return -1;
}

// The name is hashed on every call; the overload taking an id skips that step.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(AnimatorHash(name), PT::Float, name); i >= 0) values_[i].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int i = Param(id, PT::Float, {}); i >= 0) values_[i].f = value;
}
// A failed lookup reads as 0, which the caller cannot tell from a stored 0.
float Animator::GetFloat(std::string_view name) const {
    int i = Param(AnimatorHash(name), PT::Float, name);
    return i >= 0 ? values_[i].f : 0.f;
}
float Animator::GetFloat(int id) const {
    int i = Param(id, PT::Float, {});
    return i >= 0 ? values_[i].f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(AnimatorHash(name), PT::Int, name); i >= 0) values_[i].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = Param(id, PT::Int, {}); i >= 0) values_[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(AnimatorHash(name), PT::Int, name);
    return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int id) const {
    int i = Param(id, PT::Int, {});
    return i >= 0 ? values_[i].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(AnimatorHash(name), PT::Bool, name); i >= 0) values_[i].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = Param(id, PT::Bool, {}); i >= 0) values_[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Param(AnimatorHash(name), PT::Bool, name);
    return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int id) const {
    int i = Param(id, PT::Bool, {});
    return i >= 0 && values_[i].b;
}
// Triggers share the b field with bools, so a set trigger reads as true through GetBool until it
// is cleared.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(AnimatorHash(name), PT::Trigger, name); i >= 0) values_[i].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = Param(id, PT::Trigger, {}); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(AnimatorHash(name), PT::Trigger, name); i >= 0) values_[i].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = Param(id, PT::Trigger, {}); i >= 0) values_[i].b = false;
}
// Checks the name alone and never warns. A true result does not promise that a typed getter or
// setter will accept the parameter.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(AnimatorHash(name)) >= 0;
}

}  // namespace isles

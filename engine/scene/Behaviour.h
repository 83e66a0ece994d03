#pragma once
/// A component with per-frame hooks, contact hooks, routines and named message handlers.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace isles {

class Collider;
struct Collision;
class Routine;
class HandlerArg;

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    ~Behaviour() override;

    /// Before the first frame this behaviour is active and enabled.
    virtual void Start() {}
    /// Once per frame.
    virtual void Update() { hooks_ &= ~HookUpdate; }
    /// Once per fixed physics step, before the step.
    virtual void FixedUpdate() { hooks_ &= ~HookFixedUpdate; }
    /// Once per frame after every Update and the routines.
    virtual void LateUpdate() { hooks_ &= ~HookLateUpdate; }

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// A tap or click landed on a collider of this object.
    virtual void OnPointerDown() {}
    /// Inverse-kinematics pass of an animator layer on this object.
    virtual void OnAnimatorIK(int /*layer*/) {}

    /// Runs a routine owned by this behaviour; it ends when the behaviour is destroyed.
    void StartRoutine(Routine routine);
    /// Ends every routine this behaviour started.
    void StopAllRoutines();

    /// Binds a UI handler name to a member for buttons of the scene ("EnterChallenge").
    void BindHandler(const std::string& name, std::function<void(const HandlerArg&)> handler);
    /// Handles a named message sent to this object (animation events such as "CancelJump").
    void OnMessage(const std::string& name, std::function<void()> handler);
    /// Calls this behaviour's handler for the message, if it has one.
    bool ReceiveMessage(const std::string& name);

    /// Whether Start has run.
    bool started() const { return started_; }

    /// Bits set while a per-frame hook is still believed overridden (cleared on first base call).
    enum : uint8_t { HookUpdate = 1, HookFixedUpdate = 2, HookLateUpdate = 4 };
    uint8_t hooks() const { return hooks_; }

private:
    friend class Scene;
    bool started_ = false;
    uint8_t hooks_ = HookUpdate | HookFixedUpdate | HookLateUpdate;
    std::unordered_map<std::string, std::function<void()>> messages_;
};

inline Behaviour* Component::asBehaviour() const {
    return isBehaviour_ ? static_cast<Behaviour*>(const_cast<Component*>(this)) : nullptr;
}

}  // namespace isles

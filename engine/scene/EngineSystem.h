#pragma once
/// A platform service plugged into the frame loop (physics, animation, rendering, audio, net).

namespace isles {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 1: read devices into the input state.
    virtual void PollInput() {}
    /// Step 1, after this frame's input edges are known: consumers of raw pointers (the UI).
    virtual void ProcessInput() {}
    /// Step 2, once per fixed step after every FixedUpdate: simulate and send contacts.
    virtual void FixedStep(float /*dt*/) {}
    /// Step 4, after Update: background work handed back to the main thread (requests).
    virtual void AfterUpdate() {}
    /// Step 6: animation and inverse kinematics.
    virtual void Animate(float /*dt*/) {}
    /// Step 7: draw the frame and take captures (skipped headless by the null renderer).
    virtual void Render() {}
    /// After the destroys of the frame.
    virtual void EndFrame() {}
    /// Right before the scene's objects are unloaded for a new scene.
    virtual void BeforeSceneUnload() {}
    /// After a scene was built.
    virtual void AfterSceneLoad() {}
};

}  // namespace isles

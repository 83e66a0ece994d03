#pragma once
/// The procedural clips characters use. Each is built once and shared; to add events, take a
/// copy (`ClipLibrary::Jump()->WithEvent(0.95f, "CancelJump")`).
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace isles {

class ClipLibrary {
public:
    using ClipRef = std::shared_ptr<const AnimationClip>;

    /// Standing, breathing, shifting weight (loops).
    static const ClipRef& Idle();
    /// Walking gait: legs and arms swing in opposition, hips bob twice per cycle (loops).
    static const ClipRef& Walk();
    /// Running gait with deeper knee and elbow bends and a forward lean (loops).
    static const ClipRef& Run();
    /// Crouch, take-off, tuck and landing (once).
    static const ClipRef& Jump();
    /// Front crawl with the body near horizontal and a flutter kick (loops).
    static const ClipRef& Swim();
    /// Arms out, legs paddling (loops).
    static const ClipRef& Fall();
    /// From lying face down to standing (once).
    static const ClipRef& GetUpFront();
    /// From lying on the back to standing (once).
    static const ClipRef& GetUpBack();
    /// Sitting in a car with the hands forward at wheel height (loops).
    static const ClipRef& Seated();
    /// Crouched over a motorbike, knees out, hands on the bars (loops).
    static const ClipRef& Biker();
    /// Right arm straight at the target, left hand supporting (loops; upper body).
    static const ClipRef& AimPistol();
    /// Rifle shouldered: right hand at the shoulder, left arm forward (loops; upper body).
    static const ClipRef& AimRifle();
    /// The pistol aim with a recoil kick that settles back (once).
    static const ClipRef& Shoot();

    /// A library clip by its name ("Walk"), or null.
    static ClipRef Find(std::string_view name);
};

}  // namespace isles

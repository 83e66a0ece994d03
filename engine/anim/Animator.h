#pragma once
/// Runs an AnimatorController on a humanoid (or bone-less) object: parameters, a state machine
/// per layer with cross-fades, clip events sent as messages to the object, layered poses
/// written to the bone transforms, then the IK pass (OnAnimatorIK) and the IK solve.
///
/// Bones are the descendants named after HumanBodyBones ("Hips", "LeftUpperArm", ...) unless
/// set with SetBoneTransform; they bind on first use and their pose at that moment is the rest
/// pose. The AnimationSystem advances every enabled animator once per frame; without the
/// system, call Advance(dt) yourself.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/HumanRig.h"
#include "engine/scene/Component.h"

namespace isles {

class AnimationSystem;

/// Whether an animator keeps animating when far from the culling centre.
enum class AnimatorCullingMode { AlwaysAnimate, CullCompletely };
/// Which clock advances an animator: frame time, the fixed steps of the frame, or unscaled time.
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

/// A snapshot of a layer's current (or next) state.
struct AnimatorStateInfo {
    int nameHash = 0;
    int tagHash = 0;
    /// Passes played: 0..1 in the first, above 1 after (a one-shot clip holds its end pose).
    float normalizedTime = 0;
    /// Seconds per pass at the current speeds.
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const { return nameHash != 0 && nameHash == AnimatorHash(name); }
    bool IsTag(std::string_view tag) const { return tagHash != 0 && tagHash == AnimatorHash(tag); }
};

class Animator : public Component {
public:
    /// An animator with no controller yet (SetController gives it one).
    Animator() = default;
    /// An animator running a controller; its layers start in their default states.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    /// The id for a parameter or state name (the string overloads hash their argument).
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    /// Playback speed multiplier of every layer.
    float speed = 1;
    /// Kept for the game's settings; poses never move the object itself.
    bool applyRootMotion = false;
    /// Whether clip events are sent.
    bool fireEvents = true;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// The running controller, or null.
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    /// Switches controllers: layers restart in their default states; parameters keep the
    /// values of same-named, same-typed ones, the rest start at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Parameters. An unknown name or a kind mismatch changes nothing (one warning per name).
    /// Sets a float parameter.
    void SetFloat(std::string_view name, float value);
    /// Sets a float parameter by id.
    void SetFloat(int id, float value);
    /// A float parameter (0 when unknown).
    float GetFloat(std::string_view name) const;
    /// A float parameter by id.
    float GetFloat(int id) const;
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value);
    /// Sets an int parameter by id.
    void SetInteger(int id, int value);
    /// An int parameter (0 when unknown).
    int GetInteger(std::string_view name) const;
    /// An int parameter by id.
    int GetInteger(int id) const;
    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// Sets a bool parameter by id.
    void SetBool(int id, bool value);
    /// Reads a bool or a trigger.
    bool GetBool(std::string_view name) const;
    /// A bool or trigger by id.
    bool GetBool(int id) const;
    /// Sets a trigger: it stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Sets a trigger by id.
    void SetTrigger(int id);
    /// Clears a trigger that no transition consumed.
    void ResetTrigger(std::string_view name);
    /// Clears a trigger by id.
    void ResetTrigger(int id);
    /// Whether the controller has a parameter of that name.
    bool HasParameter(std::string_view name) const;

    // Layers. An index out of range is a no-op (reads give 0).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// Name of a layer (empty when out of range).
    std::string_view GetLayerName(int layer) const;
    /// Index of the named layer, or -1.
    int GetLayerIndex(std::string_view name) const;
    /// Sets a layer weight (0..1); the base layer always blends at 1.
    void SetLayerWeight(int layer, float weight);
    /// A layer weight.
    float GetLayerWeight(int layer) const;

    /// Plays a state now, cancelling any transition. layer -1 = the first layer that has it.
    /// normalizedTime -infinity keeps the time when the state is already playing, else starts
    /// at 0; any other value (re)starts there and counts as entering the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -Mathf::Infinity);
    /// Play by state name id.
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -Mathf::Infinity);
    /// Cross-fades to a state over a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedOffset = 0);
    /// Cross-fades to a state over seconds.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedOffset = 0);

    /// The state a layer is in (the source while fading); empty when out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded to; nameHash 0 when not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// Whether a layer is cross-fading.
    bool IsInTransition(int layer) const;
    /// Length in seconds of a clip of the controller, by clip name; 0 when there is none.
    float GetClipLength(std::string_view clipName) const;

    // Bones.
    /// The bone's transform, or null (binds the rig on first use).
    Transform* GetBoneTransform(HumanBodyBones bone);
    /// Maps a bone explicitly (null clears the mapping) and rebinds.
    void SetBoneTransform(HumanBodyBones bone, Transform* transform);
    /// Restores the rest pose and binds the bones again (after the bone objects changed).
    void Rebind();
    /// Whether any humanoid bone is bound.
    bool isHuman();
    /// The blended pose of the last Advance.
    const HumanPose& pose() const { return pose_; }

    // Inverse kinematics: goals persist until changed; they are solved after the IK pass of
    // the layers that have one.
    /// World position a limb end reaches for.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    /// World rotation a hand or foot turns to.
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    /// 0 = animated position, 1 = the goal.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    /// 0 = animated rotation, 1 = the goal.
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    /// The goal position last set.
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    /// The goal rotation last set.
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    /// The goal position weight.
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    /// The goal rotation weight.
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    /// Where the knee or elbow should point.
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
    /// How much the hint decides the bend (0 = the default bend).
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    /// World point the head (and optionally the body) turns to.
    void SetLookAtPosition(Vector3 position);
    /// Overall weight, then the shares of spine and chest (body), neck and head, eyes (no eye
    /// bones: accepted and ignored) and clamp (0 = free, 0.5 = within 90 degrees of the
    /// character's forward, 1 = no turn).
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);

    /// One frame: state machines, events, blending, bone writes, IK pass and solve.
    void Advance(float dt);

    /// The tunables, and the base layer's current state name (read-only) for scenario checks.
    void DeclareFields(FieldRegistry& fields) override;
    /// Runs the default states' enter callbacks.
    void Awake() override;
    /// Registers with the animation system.
    void OnEnable() override;
    /// Leaves the animation system; state and parameters are kept.
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int current = -1;
        float time = 0;
        int next = -1;
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 0;
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation{};
        float positionWeight = 0, rotationWeight = 0;
        Vector3 hint{};
        float hintWeight = 0;
    };
    enum class CallKind { Enter, Exit, Event };
    struct PendingCall {
        CallKind kind;
        int layer;
        const AnimatorState* state;
        const AnimationEvent* event;
    };

    const AnimatorStateMachine* Machine(int layer) const;
    // Index of the parameter of that kind, or -1 after a warning naming it (or its id).
    int Param(int id, AnimatorControllerParameterType type, std::string_view name) const;
    float BlendValue(const AnimatorState& s) const;
    float Rate(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float prev, float now) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void StepLayer(int layer, float dt);
    bool TryTransitions(int layer, float prev);
    void StartTransition(int layer, const AnimatorStateTransition& t);
    void BeginFade(int layer, int state, float duration, float offset);
    void CompleteFade(int layer);
    void CollectEvents(int layer, const AnimatorState& s, float from, float to);
    void Notify(CallKind kind, int layer, const AnimatorState* state, const AnimationEvent* event = nullptr);
    void Flush();
    void PlayState(int hash, int layer, float normalizedTime, std::string_view name);
    void CrossFadeTo(std::string_view state, float duration, bool fixed, int layer, float offset);
    // The layer that plays the state (the first that has it for -1), or -1 after a warning.
    int StateLayer(int layer, int stateHash, std::string_view name, int& state) const;
    void EvaluatePose();
    void EvaluateLayer(int layer, const HumanPose& below, HumanPose& out);
    void RunIK();
    void SolveLookAt();
    void SolveLimbs();
    void EnsureBound();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::array<Ref<Transform>, kHumanBoneCount> explicitBones_{};
    HumanRig rig_;
    HumanPose pose_, layerPose_, statePose_, scratch_;
    std::array<Goal, 4> goals_{};
    Vector3 lookAtPosition_{};
    float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtClamp_ = 0.5f;
    std::vector<PendingCall> pending_;
    mutable std::vector<int> warned_;
    AnimationSystem* system_ = nullptr;
    bool advancing_ = false;
    bool flushing_ = false;
    bool awake_ = false;
};

}  // namespace isles

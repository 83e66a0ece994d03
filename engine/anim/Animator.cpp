/*
 * Steps one state machine per layer, blends the states being played into a single pose and hands
 * enter, exit and clip event calls to their handlers. Advance moves every layer's time and fades
 * first, then evaluates and writes the pose, then delivers the queued calls, and runs IK last.
 * values_ and layers_ are indexed in step with the controller's parameters and layers, so
 * SetController rebuilds both. Scripted Play and CrossFade calls change the same LayerRun records
 * as automatic transitions and report through the same Notify queue.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {
using PT = AnimatorControllerParameterType;

const HumanPose kRestPose{};
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator() {
    // system_ is set only between OnEnable and OnDisable, so this covers an animator destroyed
    // while still registered.
    if (system_) system_->Unregister(this);
}

void Animator::DeclareFields(FieldRegistry& fields) {
    fields.Field("speed", speed);
    fields.Field("applyRootMotion", applyRootMotion);
    fields.Field("fireEvents", fireEvents);
    fields.Field("cullingMode", cullingMode);
    fields.Field("updateMode", updateMode);
    fields.ReadOnly("currentState", [this] {
        const AnimatorStateMachine* m = Machine(0);
        // While fading this still names the source state; without a controller or a default state
        // it is empty.
        int s = layers_.empty() ? -1 : layers_[0].current;
        return FieldValue(m && s >= 0 ? m->state(s).name() : std::string());
    });
}

void Animator::Awake() {
    // Must be set before Flush, which returns at once while awake_ is false. The enter calls
    // queued by a SetController made earlier are delivered here.
    awake_ = true;
    Flush();
}

void Animator::OnEnable() {
    // The system is remembered so that OnDisable and the destructor unregister from the one that
    // was joined, whatever Current() returns by then.
    system_ = AnimationSystem::Current();
    if (system_) system_->Register(this);
}

void Animator::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    // The old controller stays referenced to the end of the method because its parameter list is
    // needed to match the old values.
    std::shared_ptr<const AnimatorController> old = std::move(controller_);
    std::vector<Value> oldValues = std::move(values_);
    controller_ = std::move(controller);
    // Queued calls hold raw pointers to the old controller's states, so they are dropped. During a
    // Flush the list is being walked and must stay; Flush clears it when it ends.
    if (!flushing_) pending_.clear();
    values_.clear();
    layers_.clear();
    if (!controller_) return;

    for (const AnimatorControllerParameter& p : controller_->parameters()) {
        Value v{p.defaultFloat, p.defaultInt, p.defaultBool};
        int prev = old ? old->FindParameter(p.nameHash) : -1;
        // A value carries over only if hash and type both match: a Float "Speed" at 3.2 stays 3.2,
        // but if the new controller declares it as Int it starts at its default.
        if (prev >= 0 && old->parameters()[prev].type == p.type) v = oldValues[prev];
        values_.push_back(v);
    }
    layers_.resize(controller_->layerCount());
    for (int i = 0; i < layerCount(); ++i) {
        LayerRun& l = layers_[i];
        // Weight and state are filled in before Notify, since on an awake animator the enter
        // handler can run inside that call.
        l.weight = i == 0 ? 1.f : controller_->layer(i).defaultWeight;
        l.current = controller_->layer(i).stateMachine.defaultState();
        if (l.current >= 0) Notify(CallKind::Enter, i, &Machine(i)->state(l.current));
    }
}

// --- layers and queries ---

const AnimatorStateMachine* Animator::Machine(int layer) const {
    // Null covers both a missing controller and a bad index. The stepping code dereferences the
    // result unchecked because its indices come from layers_, which is empty without a controller.
    return (controller_ && layer >= 0 && layer < layerCount()) ? &controller_->layer(layer).stateMachine : nullptr;
}

std::string_view Animator::GetLayerName(int layer) const {
    return Machine(layer) ? std::string_view(controller_->layer(layer).name) : std::string_view{};
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layer(i).name == name) return i;
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? layers_[layer].weight : 0.f;
}

// The parameter value that drives a blend tree. Length, Sample and EventClip are all given this
// number, so timing, pose and events agree; it is 0 without a tree or when the parameter is
// unknown.
float Animator::BlendValue(const AnimatorState& s) const {
    const BlendTree* tree = s.blendTree();
    if (!tree) return 0;
    int i = controller_->FindParameter(tree->parameterHash());
    return i >= 0 ? values_[i].f : 0.f;
}

// Normalized time per second of the state.
float Animator::Rate(const AnimatorState& s) const {
    // The state's own speed times an optional parameter, divided by its length: speed 1, parameter
    // 2 and length 4 give 0.5 passes per second. The animator-wide speed is left out, as Advance
    // already scales dt by it.
    float mult = 1;
    if (!s.speedParameter.empty()) {
        int i = controller_->FindParameter(AnimatorHash(s.speedParameter));
        if (i >= 0) mult = values_[i].f;
    }
    return Mathf::SafeDivide(s.speed * mult, s.Length(BlendValue(s)));
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    const AnimatorStateMachine* m = Machine(layer);
    // An idle layer, or one with no fade target, has index -1 and yields the default info with
    // nameHash 0.
    if (!m || state < 0) return info;
    const AnimatorState& s = m->state(state);
    float rate = Rate(s) * speed;
    info.nameHash = s.nameHash();
    info.tagHash = s.tagHash();
    info.normalizedTime = time;
    // A pass lasts the inverse of the rate: 0.5 passes per second at animator speed 2 gives 1
    // second. When stopped there is no such time, so the unscaled length is reported.
    info.length = rate != 0 ? 1 / std::fabs(rate) : s.Length(BlendValue(s));
    info.speed = s.speed * speed;
    info.loop = s.isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? Info(layer, layers_[layer].current, layers_[layer].time) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? Info(layer, layers_[layer].next, layers_[layer].nextTime)
                                                : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

float Animator::GetClipLength(std::string_view clipName) const {
    auto clip = controller_ ? controller_->FindClip(clipName) : nullptr;
    return clip ? clip->length() : 0.f;
}

// --- playing states ---

int Animator::StateLayer(int layer, int stateHash, std::string_view name, int& state) const {
    // Searches one layer, or all of them in order for a negative index, and returns the first that
    // has the state. The state's index goes out through the reference and is -1 on failure.
    state = -1;
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        state = Machine(i)->FindState(stateHash);
        if (state >= 0) return i;
    }
    if (name.empty())
        Debug::LogWarningf("Animator on '{}': no state #{} on layer {}", gameObject().name, stateHash, layer);
    else
        Debug::LogWarningf("Animator on '{}': no state '{}' on layer {}", gameObject().name, name, layer);
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    PlayState(AnimatorHash(state), layer, normalizedTime, state);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) { PlayState(stateNameHash, layer, normalizedTime, {}); }

void Animator::PlayState(int hash, int layer, float normalizedTime, std::string_view name) {
    int s;
    int li = StateLayer(layer, hash, name, s);
    if (li < 0) return;
    LayerRun& l = layers_[li];
    const AnimatorStateMachine& m = *Machine(li);
    // Only negative infinity asks to keep the time; positive infinity does not.
    bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0;
    // A running fade is always cut. If its target is the requested state and the time is kept,
    // finishing the fade early is enough; otherwise the target, which was already entered, gets
    // its exit call.
    if (l.next >= 0) {
        if (keepTime && l.next == s) {
            CompleteFade(li);
            return;
        }
        Notify(CallKind::Exit, li, &m.state(l.next));
        l.next = -1;
    }
    // Fading from Idle to Walk, Play("Idle") exits Walk above and stops here: Idle runs on at its
    // time without a second enter.
    if (keepTime && l.current == s) return;
    if (l.current >= 0) Notify(CallKind::Exit, li, &m.state(l.current));
    l.current = s;
    l.time = keepTime ? 0.f : normalizedTime;
    Notify(CallKind::Enter, li, &m.state(s));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
    CrossFadeTo(state, normalizedDuration, false, layer, normalizedOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedOffset) {
    CrossFadeTo(state, seconds, true, layer, normalizedOffset);
}

void Animator::CrossFadeTo(std::string_view state, float duration, bool fixed, int layer, float offset) {
    int s;
    int li = StateLayer(layer, AnimatorHash(state), state, s);
    if (li < 0) return;
    LayerRun& l = layers_[li];
    // Already fading there, so a call repeated each frame doesn't restart the fade.
    if (l.next == s) return;
    // With no current state there is nothing to fade from, so the target starts directly at the
    // offset.
    if (l.current < 0) {
        PlayState(AnimatorHash(state), li, offset, state);
        return;
    }
    if (l.next >= 0) CompleteFade(li);  // the normalized duration is of the state faded from
    const AnimatorState& cur = Machine(li)->state(l.current);
    // BeginFade takes seconds: a normalized 0.25 of a 2 second state becomes 0.5.
    BeginFade(li, s, fixed ? duration : duration * cur.Length(BlendValue(cur)), offset);
}

// --- the state machine step ---

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // Every condition must hold, and an empty list passes. A condition on an unknown parameter
    // blocks the transition.
    for (const AnimatorCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameterHash);
        if (i < 0) return false;
        PT type = controller_->parameters()[i].type;
        const Value& v = values_[i];
        // Bools and triggers count as 1 or 0 in the numeric comparisons. IfNot accepts only Bool,
        // so an unset trigger never satisfies it.
        float number = type == PT::Float ? v.f : type == PT::Int ? static_cast<float>(v.i) : (v.b ? 1.f : 0.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b && (type == PT::Bool || type == PT::Trigger); break;
            case AnimatorConditionMode::IfNot: ok = !v.b && type == PT::Bool; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float prev, float now) const {
    float e = t.exitTime;
    // With e = 0.75, a step from 1.7 to 1.8 gives k = 1 and 1.75 > 1.7, so it fires; the next
    // step, from 1.8 to 1.9, doesn't. One-shot states and exit times of 1 or more stay reached
    // once passed, so their conditions may come true later.
    if (s.isLooping() && e < 1) {
        // The last k + e at or before now must lie after prev: crossed during this step.
        float k = std::floor(now - e);
        return k >= 0 && k + e > prev;
    }
    return now >= e;
}

// Clears just the triggers this transition tests. Layers step in index order, so a higher layer no
// longer sees a trigger that a lower one consumed in the same frame.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameterHash);
        if (i >= 0 && controller_->parameters()[i].type == PT::Trigger) values_[i].b = false;
    }
}

void Animator::StepLayer(int li, float dt) {
    LayerRun& l = layers_[li];
    if (l.current < 0) return;
    const AnimatorStateMachine& m = *Machine(li);
    const AnimatorState& cur = m.state(l.current);
    // The time before the step is kept because events and exit times are judged by what the step
    // crossed, not by where it ended.
    float prev = l.time;
    l.time += dt * Rate(cur);
    CollectEvents(li, cur, prev, l.time);
    if (l.next >= 0) {
        const AnimatorState& next = m.state(l.next);
        float prevNext = l.nextTime;
        l.nextTime += dt * Rate(next);
        CollectEvents(li, next, prevNext, l.nextTime);
        // Negative speed makes dt negative; the absolute value keeps the fade moving towards its
        // end. At speed 0 it stands still.
        l.fadeElapsed += std::fabs(dt);
        if (l.fadeElapsed >= l.fadeDuration) CompleteFade(li);
        // No transitions are tested during a fade, nor in the step that completes it; the new
        // state's transitions get their first look in the next step.
        return;
    }
    TryTransitions(li, prev);
}

// Starts at most one transition. Any-state transitions go before the state's own, and within each
// list the first ready one wins, so list order is priority.
bool Animator::TryTransitions(int li, float prev) {
    const LayerRun& l = layers_[li];
    const AnimatorStateMachine& m = *Machine(li);
    const AnimatorState& cur = m.state(l.current);
    auto ready = [&](const AnimatorStateTransition& t) {
        if (t.destinationState < 0 || t.destinationState >= m.stateCount()) return false;
        if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
        if (t.hasExitTime && !ExitTimeReached(t, cur, prev, l.time)) return false;
        return ConditionsHold(t);
    };
    for (const AnimatorStateTransition& t : m.anyStateTransitions())
        if ((t.destinationState != l.current || t.canTransitionToSelf) && ready(t)) {
            StartTransition(li, t);
            return true;
        }
    for (const AnimatorStateTransition& t : cur.transitions())
        if (ready(t)) {
            StartTransition(li, t);
            return true;
        }
    return false;
}

void Animator::StartTransition(int li, const AnimatorStateTransition& t) {
    ConsumeTriggers(t);
    const AnimatorState& cur = Machine(li)->state(layers_[li].current);
    float duration = t.hasFixedDuration ? t.duration : t.duration * cur.Length(BlendValue(cur));
    BeginFade(li, t.destinationState, duration, t.offset);
}

// The target is entered when the fade starts, while the source is exited only in CompleteFade.
// Handlers therefore see enter before exit here, even for a zero duration, whereas PlayState sends
// exit first.
void Animator::BeginFade(int li, int state, float duration, float offset) {
    LayerRun& l = layers_[li];
    if (l.next >= 0) CompleteFade(li);  // an interrupted fade snaps to its destination first
    l.next = state;
    l.nextTime = offset;
    l.fadeElapsed = 0;
    l.fadeDuration = std::max(0.f, duration);
    Notify(CallKind::Enter, li, &Machine(li)->state(state));
    if (l.fadeDuration <= 0) CompleteFade(li);
}

// Needs a fade in progress (next >= 0). The target's time moves over with it, so the motion
// continues without a jump.
void Animator::CompleteFade(int li) {
    LayerRun& l = layers_[li];
    Notify(CallKind::Exit, li, &Machine(li)->state(l.current));
    l.current = l.next;
    l.time = l.nextTime;
    l.next = -1;
    l.fadeElapsed = l.fadeDuration = 0;
}

void Animator::CollectEvents(int li, const AnimatorState& s, float from, float to) {
    // An upper layer at zero weight adds nothing to the pose, so its events stay silent too.
    if (!fireEvents || (li > 0 && layers_[li].weight <= 0)) return;
    const AnimationClip* clip = s.EventClip(BlendValue(s));
    if (!clip) return;
    // Times are not wrapped: a looping step can run from 0.9 to 1.1.
    clip->ForEachEventBetween(from, to, [&](const AnimationEvent& e) { Notify(CallKind::Event, li, &s, &e); });
}

void Animator::Notify(CallKind kind, int layer, const AnimatorState* state, const AnimationEvent* event) {
    pending_.push_back({kind, layer, state, event});
    // Outside Advance the handlers run before the caller gets control back. While layers are
    // stepping, calls only queue up, so no handler can change layers_ in mid-step.
    if (!advancing_ && !flushing_ && awake_) Flush();
}

void Animator::Flush() {
    if (flushing_ || !awake_) return;
    flushing_ = true;
    auto keep = controller_;  // a handler may switch controllers while its states are queued
    // Handlers may queue more calls (a Play from an event); they run in this same loop.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied because a handler may append to pending_ and move its storage. The loop uses an
        // index and rereads size() for the same reason.
        PendingCall c = pending_[i];
        switch (c.kind) {
            case CallKind::Enter:
                if (c.state->onStateEnter) c.state->onStateEnter(*this, c.layer);
                break;
            case CallKind::Exit:
                if (c.state->onStateExit) c.state->onStateExit(*this, c.layer);
                break;
            case CallKind::Event: gameObject().SendMessage(c.event->functionName); break;
        }
    }
    pending_.clear();
    flushing_ = false;
}

// --- the frame ---

void Animator::Advance(float dt) {
    if (!controller_ || layers_.empty()) return;
    auto keep = controller_;
    // Must come before the first write, since binding records the bones' current pose as the rest
    // pose.
    EnsureBound();
    advancing_ = true;
    for (int i = 0; i < layerCount(); ++i) StepLayer(i, dt * speed);
    advancing_ = false;
    // Without bones the state machines and events still run, but pose_ is not updated.
    if (rig_.hasBones()) {
        EvaluatePose();
        rig_.Write(pose_);
    }
    // Delivered after the bone writes, so handlers find this frame's pose on the transforms. IK
    // then adjusts that pose.
    Flush();
    RunIK();
}

void Animator::EvaluateLayer(int li, const HumanPose& below, HumanPose& out) {
    const LayerRun& l = layers_[li];
    if (l.current < 0) {
        out = below;
        return;
    }
    const AnimatorStateMachine& m = *Machine(li);
    const AnimatorState& cur = m.state(l.current);
    // The pose beneath is passed in as the base for sampling. The fade target gets its own buffer,
    // since out already holds the source.
    cur.Sample(BlendValue(cur), l.time, below, out, scratch_);
    if (l.next < 0) return;
    const AnimatorState& next = m.state(l.next);
    next.Sample(BlendValue(next), l.nextTime, below, statePose_, scratch_);
    // The target's share: 0.1 seconds into a 0.4 second fade gives 0.25. A zero duration would
    // divide by zero, so it counts as finished.
    float w = l.fadeDuration > 0 ? l.fadeElapsed / l.fadeDuration : 1.f;
    HumanPose::Blend(out, statePose_, w, out);
}

void Animator::EvaluatePose() {
    // The base layer is built on the rest pose and its stored weight is never read here.
    EvaluateLayer(0, kRestPose, pose_);
    for (int i = 1; i < layerCount(); ++i) {
        float w = layers_[i].weight;
        if (w <= 0) continue;
        // Each layer builds on the result of those below it. It needs a separate output because
        // pose_ is both its input and the target of the merge that follows.
        EvaluateLayer(i, pose_, layerPose_);
        const AnimatorControllerLayer& layer = controller_->layer(i);
        const AvatarMask* mask = layer.avatarMask ? &*layer.avatarMask : nullptr;
        if (layer.blendingMode == AnimatorLayerBlendingMode::Additive)
            HumanPose::Add(pose_, layerPose_, w, mask);
        else
            HumanPose::Override(pose_, layerPose_, w, mask);
    }
}

}  // namespace isles

/*
 * Turns a vehicle's motion into a GhostRun while a course is driven. Begin sets up an empty run
 * and gathers the vehicle's wheels; Step reads the pose and wheel state and passes them to Keep,
 * which decides whether a sample is due, while Checkpoint adds its times beside the samples. After
 * Finish or Cancel these three do nothing until the next Begin.
 */
#include "progression/ghost/GhostRecorder.h"

#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"

namespace isles {

void GhostRecorder::Begin(std::string courseKey, GameObject& vehicle, float sampleInterval) {
    run_ = {};
    run_.courseKey = std::move(courseKey);
    run_.vehicleKind = vehicle.name;
    run_.sampleInterval = sampleInterval;
    // A minute at the interval, so recording never reallocates on a normal course.
    run_.samples.reserve(static_cast<size_t>(60.f / sampleInterval) + 1);
    vehicle_ = &vehicle;
    wheels_.clear();
    for (WheelCollider* w : vehicle.GetComponentsInChildren<WheelCollider>()) wheels_.emplace_back(w);
    spin_ = 0;
    recording_ = true;
}

void GhostRecorder::Step(float runTime, float dt) {
    if (!recording_ || !vehicle_) return;
    GhostSample pose;
    const Transform& t = vehicle_->transform();
    pose.position = t.position();
    pose.rotation = t.rotation();
    float rpm = 0, steer = 0;
    bool first = true;
    for (const Ref<WheelCollider>& w : wheels_) {
        if (!w) continue;
        // Roll comes from the first wheel that still exists, steering from the one turned furthest
        // either way.
        if (first) rpm = w->rpm();
        first = false;
        if (std::abs(w->steerAngle) > std::abs(steer)) steer = w->steerAngle;
    }
    // One rpm is 6 degrees a second; adding 360 keeps reverse rolling positive: 5 less 12 becomes
    // 353.
    spin_ = std::fmod(spin_ + rpm * 6.f * dt + 360.f, 360.f);
    pose.wheelSpin = spin_;
    pose.steer = steer;
    Keep(runTime, pose);
}

void GhostRecorder::Keep(float runTime, const GhostSample& pose) {
    if (!recording_) return;
    auto& samples = run_.samples;
    if (samples.empty()) {
        run_.firstSampleTime = runTime;
        samples.push_back(pose);
        return;
    }
    // Due a quarter interval early: fixed steps land on the sample times only up to rounding.
    const float interval = run_.sampleInterval;
    // A gap is closed in one call: at interval 0.04 from time 0 with one sample kept, a step at
    // 0.12 passes 0.03, 0.07 and 0.11 and adds three.
    while (samples.size() < kMaxGhostSamples &&
           runTime >= run_.firstSampleTime + interval * (static_cast<float>(samples.size()) - 0.25f))
        samples.push_back(pose);
}

void GhostRecorder::Checkpoint(float runTime) {
    if (recording_) run_.checkpointTimes.push_back(runTime);
}

GhostRun GhostRecorder::Finish(float finishTime) {
    run_.finishTime = finishTime;
    recording_ = false;
    vehicle_ = nullptr;
    wheels_.clear();
    return std::move(run_);
}

void GhostRecorder::Cancel() {
    run_ = {};
    recording_ = false;
    vehicle_ = nullptr;
    wheels_.clear();
}

}  // namespace isles

#pragma once
/// Records a run: called at every physics step with the run vehicle, it keeps one pose per
/// sample interval and the time of every checkpoint, and hands the run over at the finish.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "progression/ghost/GhostRun.h"

namespace isles {

class GameObject;
class WheelCollider;

class GhostRecorder {
public:
    /// Starts a new run of a course in a vehicle; what was recorded before is dropped.
    void Begin(std::string courseKey, GameObject& vehicle, float sampleInterval);
    /// One physics step of dt seconds at a run-clock time: rolls the wheels on and keeps the
    /// vehicle's pose when a sample is due.
    void Step(float runTime, float dt);
    /// Keeps a pose at a run-clock time when a sample is due; a gap left by dropped physics
    /// steps is filled with this pose so sample i stays at first + i * interval.
    void Keep(float runTime, const GhostSample& pose);
    /// The next checkpoint was reached at a run-clock time.
    void Checkpoint(float runTime);
    /// The run as it stands, with its finish time; recording stops.
    GhostRun Finish(float finishTime);
    /// Drops the run.
    void Cancel();
    /// Between Begin and Finish or Cancel.
    bool recording() const { return recording_; }
    /// The run so far.
    const GhostRun& run() const { return run_; }

private:
    GhostRun run_;
    Ref<GameObject> vehicle_;
    std::vector<Ref<WheelCollider>> wheels_;
    float spin_ = 0;
    bool recording_ = false;
};

}  // namespace isles

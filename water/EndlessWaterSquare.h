#pragma once
/// An endless sea of nine tiles that follows an object in steps of one inner grid cell. The
/// tiles' heights are computed on a worker thread from the water height function and copied
/// into the meshes on the main thread, at most once every three frames and only when they changed.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "water/WaterController.h"
#include "water/WaterSquare.h"

namespace isles {

class Routine;

class EndlessWaterSquare : public Behaviour {
public:
    /// The object the sea follows.
    Ref<GameObject> boatObj;
    /// Builds one tile object with its renderer and material.
    Template waterSqrObj;
    /// Side of every tile (m).
    float squareWidth = 800;
    /// Grid spacing of the centre tile (m).
    float innerSquareResolution = 5;
    /// Grid spacing of the eight outer tiles (m).
    float outerSquareResolution = 25;
    /// The tiles: the centre one first.
    std::vector<WaterSquare> waterSquares;
    /// Game time the next worker job computes heights for (s).
    float secondsSinceStart = 0;
    /// Where the followed object was this frame.
    Vector3 boatPos;
    /// The sea object's snapped position.
    Vector3 oceanPos;
    /// The worker finished a batch of heights that is not uploaded yet.
    std::atomic<bool> hasThreadUpdatedWater{false};

    /// `oceanPos` snapped to the inner grid under `boatPos` (halves to even).
    static Vector3 SnapToGrid(Vector3 boatPos, Vector3 oceanPos, float innerSquareResolution);
    /// One worker job's work: the heights of every tile's working copy for a sea snapped under
    /// `boatPos`, at a time (s). Returns the sea position they are for.
    static Vector3 ComputeHeights(std::vector<WaterSquare>& squares, Vector3 boatPos, float oceanHeight, float innerSquareResolution,
                                  const WaveShape& waves, float secondsSinceStart);
    /// Snaps `oceanPos` under the current `boatPos`.
    void MoveWaterToBoat();
    /// Game time of the heights now in the meshes (s).
    float uploadedSecondsSinceStart() const { return uploadedTime_; }
    /// Sea position the heights now in the meshes were computed for.
    Vector3 uploadedOceanPos() const { return uploadedOceanPos_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~EndlessWaterSquare() override;

private:
    /// What one worker job reads, copied on the main thread when it is queued.
    struct JobInput {
        Vector3 boatPos;
        float secondsSinceStart = 0;
        float oceanHeight = 0;
        float innerSquareResolution = 1;
        WaveShape waves;
    };
    /// Lets the sea outlive no job: a job that starts after the sea is gone touches nothing,
    /// and the sea waits for a running one before its tiles are freed.
    struct JobGate {
        std::mutex mutex;
        std::condition_variable done;
        bool running = false;
        bool cancelled = false;
    };

    void CheckSceneValues();
    void AddSquare(Vector3 offset, float height, float spacing);
    void QueueJob();
    void UpdateWaterWithThreadPooling(const JobInput& input);
    Routine UpdateWater();
    void CancelJob();

    std::shared_ptr<JobGate> gate_ = std::make_shared<JobGate>();
    // Written by the worker before it sets hasThreadUpdatedWater, read by the main thread after.
    Vector3 jobOceanPos_;
    float jobTime_ = 0;
    bool jobHeightsChanged_ = false;
    bool jobFlat_ = false;
    // Worker-only: the working copies hold a flat sea.
    bool workingCopiesFlat_ = false;
    float uploadedTime_ = 0;
    Vector3 uploadedOceanPos_;
};

}  // namespace isles

/*
 * Keeps a three by three block of water tiles centred near a followed object and animates their
 * heights off the main thread. Start builds the tiles and queues the first job; the worker fills
 * the tiles' working copies and raises a flag; the UpdateWater routine uploads them, clears the
 * flag and queues the next job. With only one job in flight, worker and main thread take turns on
 * the tiles. Update meanwhile moves the sea and refreshes the position and time the next job will
 * copy.
 */
#include "water/EndlessWaterSquare.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/ThreadPool.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

// Tiles keep fewer vertices than 16-bit indices can name: at most 255 per row.
constexpr float kMaxCellsPerRow = 254;
constexpr float kMinSquareWidth = 1;

// With a step of 5, 12.5 goes to 10 and 17.5 goes to 20, because nearbyint rounds halves to even
// in the default rounding mode.
float Snap(float value, float step) { return step * std::nearbyint(Mathf::SafeDivide(value, step)); }

}  // namespace

Vector3 EndlessWaterSquare::SnapToGrid(Vector3 boat, Vector3 ocean, float inner) {
    return {Snap(boat.x, inner), ocean.y, Snap(boat.z, inner)};
}

void EndlessWaterSquare::MoveWaterToBoat() { oceanPos = SnapToGrid(boatPos, oceanPos, innerSquareResolution); }

void EndlessWaterSquare::CheckSceneValues() {
    // Written as a negated comparison so that NaN is replaced too; the spacing test below works
    // the same way.
    if (!(squareWidth >= kMinSquareWidth)) {
        Debug::LogWarningf("EndlessWaterSquare on {}: squareWidth {} is too small, using {}", gameObject().name, squareWidth, kMinSquareWidth);
        squareWidth = kMinSquareWidth;
    }
    // For the default 800 m tile the finest spacing is about 3.15 m.
    const float finest = squareWidth / kMaxCellsPerRow;
    for (float* spacing : {&innerSquareResolution, &outerSquareResolution})
        if (!(*spacing >= finest)) {
            Debug::LogWarningf("EndlessWaterSquare on {}: grid spacing {} is too fine for {} m tiles, using {}", gameObject().name, *spacing,
                               squareWidth, finest);
            *spacing = finest;
        }
}

void EndlessWaterSquare::AddSquare(Vector3 offset, float height, float spacing) {
    GameObject* tile = waterSqrObj ? waterSqrObj(gameObject().scene()) : nullptr;
    // Falls back to a bare object when there is no template or it yields nothing.
    if (!tile) tile = gameObject().scene().Create("Water Square");
    tile->SetActive(true);
    const Vector3 sea = transform().position();
    tile->transform().SetPosition({sea.x + offset.x, height, sea.z + offset.z});
    // Parented with its world position kept, so the tile then moves along with the sea object.
    tile->transform().SetParent(&transform(), true);
    waterSquares.emplace_back(tile->transform(), squareWidth, spacing);
}

void EndlessWaterSquare::Start() {
    CheckSceneValues();
    oceanPos = transform().position();
    waterSquares.reserve(9);
    AddSquare({}, 0, innerSquareResolution);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (i != 0 || j != 0) AddSquare({i * squareWidth, 0, j * squareWidth}, -0.5f, outerSquareResolution);
    if (GameObject* boat = boatObj.get()) boatPos = boat->transform().position();
    // Position and time must be set before QueueJob, which copies them for the first batch of
    // heights.
    secondsSinceStart = Time::time();
    QueueJob();
    StartRoutine(UpdateWater());
}

void EndlessWaterSquare::Update() {
    GameObject* boat = boatObj.get();
    if (!boat) return;
    boatPos = boat->transform().position();
    MoveWaterToBoat();
    transform().SetPosition(oceanPos);
    secondsSinceStart = Time::time();
    boatPos = boat->transform().position();
}

void EndlessWaterSquare::QueueJob() {
    // The job gets its inputs by value, so Update can go on changing the fields while the worker
    // runs.
    JobInput input{boatPos, secondsSinceStart, oceanPos.y, innerSquareResolution, WaterController::CurrentWaves()};
    // The gate is captured as a shared pointer, so a job that starts late can still read
    // `cancelled` after the sea itself is gone.
    ThreadPool::Shared().Submit([this, gate = gate_, input] {
        {
            std::lock_guard lock(gate->mutex);
            if (gate->cancelled) return;
            gate->running = true;
        }
        // Runs without the lock; `running` is what makes CancelJob wait for it.
        UpdateWaterWithThreadPooling(input);
        std::lock_guard lock(gate->mutex);
        gate->running = false;
        gate->done.notify_all();
    });
}

Vector3 EndlessWaterSquare::ComputeHeights(std::vector<WaterSquare>& squares, Vector3 boat, float oceanHeight, float inner,
                                           const WaveShape& waves, float time) {
    const Vector3 ocean = SnapToGrid(boat, {0, oceanHeight, 0}, inner);
    for (WaterSquare& square : squares)
        for (Vector3& v : square.vertices) {
            // Only x and z feed the wave function. The old height in v.y is simply overwritten.
            const Vector3 at = square.centerPos + v + ocean;
            v.y = waves.HeightAt(at.x, at.z, time);
        }
    return ocean;
}

void EndlessWaterSquare::UpdateWaterWithThreadPooling(const JobInput& input) {
    // A flat sea's heights depend on neither place nor time: once the working copies hold it,
    // moving or re-snapping the sea changes nothing in the tiles.
    const bool flat = input.waves.IsFlat();
    // The first flat batch is still computed and uploaded; only flat batches that follow another
    // flat one are skipped.
    jobHeightsChanged_ = !(flat && workingCopiesFlat_);
    if (jobHeightsChanged_)
        jobOceanPos_ = ComputeHeights(waterSquares, input.boatPos, input.oceanHeight, input.innerSquareResolution, input.waves,
                                      input.secondsSinceStart);
    else
        jobOceanPos_ = SnapToGrid(input.boatPos, {0, input.oceanHeight, 0}, input.innerSquareResolution);
    workingCopiesFlat_ = flat;
    jobFlat_ = flat;
    jobTime_ = input.secondsSinceStart;
    // This store must stay last: its release order makes the job results above visible to the main
    // thread once it reads the flag as true.
    hasThreadUpdatedWater.store(true, std::memory_order_release);
}

Routine EndlessWaterSquare::UpdateWater() {
    for (;;) {
        if (hasThreadUpdatedWater.load(std::memory_order_acquire)) {
            transform().SetPosition(jobOceanPos_);
            if (jobHeightsChanged_)
                for (WaterSquare& square : waterSquares) square.Upload(jobFlat_);
            uploadedTime_ = jobTime_;
            uploadedOceanPos_ = jobOceanPos_;
            // Cleared before the next job is queued. The other way round, a quick job's signal
            // could be erased, and the loop would then never upload or queue again.
            hasThreadUpdatedWater.store(false, std::memory_order_relaxed);
            QueueJob();
        }
        // At a steady 60 frames per second this waits about 0.05 s.
        co_await WaitForSeconds{3 * Time::deltaTime()};
    }
}

void EndlessWaterSquare::CancelJob() {
    std::unique_lock lock(gate_->mutex);
    // A job that has not started yet sees this and returns, so only a running one has to be waited
    // for.
    gate_->cancelled = true;
    gate_->done.wait(lock, [&] { return !gate_->running; });
}

void EndlessWaterSquare::OnDestroy() { CancelJob(); }

// Covers a sea destroyed without OnDestroy. A second call finds nothing running and returns at
// once.
EndlessWaterSquare::~EndlessWaterSquare() { CancelJob(); }

}  // namespace isles

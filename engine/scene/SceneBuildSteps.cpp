/*
 * Runs queued steps through a cursor that only moves forward, summing finished weights against the
 * total for progress.
 */
#include "engine/scene/SceneBuildSteps.h"

#include <algorithm>

namespace isles {

void SceneBuildSteps::Add(float weight, std::function<void()> step) {
    weight = std::max(weight, 0.f);
    steps_.push_back({weight, std::move(step)});
    total_ += weight;
}

void SceneBuildSteps::Finally(std::function<void()> step) { final_.push_back(std::move(step)); }

bool SceneBuildSteps::RunNext() {
    if (done()) return false;
    // Moved out first: a step may add more steps behind it.
    Step step = std::move(steps_[next_++]);
    step.run();
    // Counted after the run, so progress read inside a step leaves that step out.
    doneWeight_ += step.weight;
    return true;
}

void SceneBuildSteps::RunAll() {
    while (RunNext()) {
    }
    RunFinal();
}

void SceneBuildSteps::RunFinal() {
    // Taken out first, so each runs once and any added meanwhile wait for another call.
    std::vector<std::function<void()>> final = std::move(final_);
    final_.clear();
    for (auto& step : final) step();
}

float SceneBuildSteps::progress() const {
    if (total_ <= 0) return done() ? 1.f : 0.f;
    return std::clamp(doneWeight_ / total_, 0.f, 1.f);
}

}  // namespace isles

#pragma once
/// A scene build split into steps, so an asynchronous load can run one step a frame and report
/// how far it has got while the scene before it keeps drawing. Steps run in the order added;
/// each has a weight, its share of the progress. The steps added with `Finally` run after the
/// scene before has been unloaded (what must not see or be undone by that unload: handing data
/// to engine systems, checks over the whole scene), still before any new component wakes.
#include <functional>
#include <vector>

namespace isles {

class SceneBuildSteps {
public:
    /// Adds a step of `weight` (any positive unit; the shares are relative).
    void Add(float weight, std::function<void()> step);
    /// Adds a step that runs once the scene before is gone.
    void Finally(std::function<void()> step);

    /// Runs the next step; false when none was left.
    bool RunNext();
    /// Runs every step left, then the final ones (a build in one go).
    void RunAll();
    /// Runs the final steps (once).
    void RunFinal();
    bool done() const { return next_ == steps_.size(); }
    /// Share of the weight of the steps already run, 0..1 (1 when there are none).
    float progress() const;

private:
    struct Step {
        float weight;
        std::function<void()> run;
    };
    std::vector<Step> steps_;
    std::vector<std::function<void()>> final_;
    size_t next_ = 0;
    float total_ = 0;
    float doneWeight_ = 0;
};

}  // namespace isles

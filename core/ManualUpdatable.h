#pragma once
/// An object a manager drives: it exposes ManualUpdate and gets no per-frame call of its own.
namespace isles {

/// Implemented by the world objects GameManager and the scheduler update by hand (player, NPCs,
/// vehicles, trailers, coins, pack controllers); registries cache this interface once when the
/// object registers, so the per-frame walk makes no lookups.
class ManualUpdatable {
public:
    virtual ~ManualUpdatable() = default;
    /// One step of the object's own logic, called once per frame by its manager.
    virtual void ManualUpdate() = 0;
};

}  // namespace isles

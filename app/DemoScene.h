#pragma once
/// A small scene that shows the scene model at work until the islands exist: a manager that
/// updates its spinners by hand, objects that expire, and a report of what happened.
#include <string>

#include "engine/scene/Behaviour.h"

namespace isles {

class Engine;
class SpinnerManager;

/// Turns about its up axis when its manager calls ManualUpdate.
class Spinner : public Behaviour {
public:
    float DegreesPerSecond = 90;
    float TotalDegrees = 0;
    Ref<SpinnerManager> TheManager;

    void Awake() override;
    void ManualUpdate();
    void DeclareFields(FieldRegistry& f) override;
};

/// Calls ManualUpdate on every registered spinner each frame, dropping destroyed ones.
class SpinnerManager : public Behaviour {
public:
    std::vector<Ref<Spinner>> Spinners;
    int Updated = 0;  // spinner updates in the last frame
    bool IsPaused = false;

    void Awake() override;
    void Update() override;
    void Register(Spinner* s) { Spinners.push_back(Ref<Spinner>(s)); }
    void DeclareFields(FieldRegistry& f) override;
};

/// Registers the demo scene as build index 0 ("demo").
void RegisterDemoScene(Engine& engine);
/// One paragraph on what the demo scene did so far.
std::string DescribeDemo(Engine& engine);

}  // namespace isles

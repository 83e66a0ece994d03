#pragma once
/// One widget of the multifunction displays. Its picture is a UI subtree that keeps what it was
/// last drawn with; the display scheduler decides when each widget is drawn again.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "helicopter/sim/HelicopterSetup.h"

namespace isles::rotorwing {

class BaseMfdRenderer : public Behaviour {
public:
    /// The widget's own rectangle.
    Ref<RectTransform> rectT;
    /// The helicopter the widget shows.
    Ref<HelicopterSetup> hcSetup;

    /// Draws the widget now.
    virtual void render() { updateRender(); }
    /// Brings the picture up to date with the helicopter.
    virtual void updateRender() {}
    virtual void initialize() {}
    /// Stores the helicopter; widgets also look up the parts of it they read.
    virtual void setHcSetup(HelicopterSetup* iHcSetup) { hcSetup = iHcSetup; }

    void Awake() override;
};

}  // namespace isles::rotorwing

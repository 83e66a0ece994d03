#pragma once
/// Scrolls its list to the top when created.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace isles {

class ScrollR : public Behaviour {
public:
    Ref<ScrollRect> myScrollRect;

    void Awake() override {
        if (myScrollRect) myScrollRect->SetVerticalNormalizedPosition(1);
    }
};

}  // namespace isles

#pragma once
/// Fades and locks a whole subtree: alpha multiplies every graphic below it, `interactable`
/// false disables its controls, `blocksRaycasts` false lets pointers pass through it.
#include "engine/ui/UiComponent.h"

namespace isles {

class CanvasGroup final : public UiComponent {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles

/*
 * The bar shows health as a fraction of its starting value, 25 of 100 giving 0.25, and the wreck
 * is placed and shown every frame that health is at or below zero.
 */
#include "characters/Health.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"

namespace isles {

void Health::Awake() {
    MaxHealth = TheHealth;
    if (GameObject* cam = gameObject().scene().FindWithTag("MainCamera")) Cam = &cam->transform();
    // Detached, the wreck keeps its pose when the target moves.
    if (DeadObjs) DeadObjs->transform().SetParent(nullptr, true);
}

void Health::Update() {
    if (HealthSlider) HealthSlider->SetValueWithoutNotify(Mathf::SafeDivide(TheHealth, MaxHealth));
    if (!DeadObjs) return;
    if (TheHealth > 0) {
        DeadObjs->SetActive(false);
        return;
    }
    DeadObjs->transform().SetParent(nullptr, true);
    DeadObjs->transform().SetPosition(transform().position() + Offset);
    DeadObjs->SetActive(true);
}

}  // namespace isles

/*
 * Awake records the birth time and the full scale, and Update derives age and scale from them each
 * frame until the object is destroyed.
 */
#include "common/TimedDestroy.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace isles {

void TimedDestroy::Awake() {
    m_birthTime = Time::time();
    m_scale = transform().localScale();
}

void TimedDestroy::Update() {
    const float age = Time::time() - m_birthTime;
    if (age >= m_lifeTime) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    const float left = m_lifeTime - age;
    // With a duration of 0.5 s and 0.25 s left, the object has half its scale.
    if (m_scaleToZeroDuration > 0 && left < m_scaleToZeroDuration)
        transform().SetLocalScale(m_scale * (left / m_scaleToZeroDuration));
    else
        transform().SetLocalScale(m_scale);
}

}  // namespace isles

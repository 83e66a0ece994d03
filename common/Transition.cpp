/*
 * AddTime sets a deadline and a countdown. The deadline decides whether the holder is visible,
 * while the countdown gives the fraction pushed to the images and sliders, at most once per
 * UpdateRate.
 */
#include "common/Transition.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace isles {

void Transition::AddTime() {
    const float now = Time::time();
    transitionTimestamp = now + TransitionTime;
    ShowTime = TransitionTime;
    // Makes a refresh due at once, so a new wipe does not wait out the rest of the last interval.
    refreshTimestmp = now;
}

void Transition::LateUpdate() {
    const float now = Time::time();
    NormalizedTime = Mathf::SafeDivide(ShowTime, TransitionTime);
    if (Input::GetKeyDown(Key::H)) AddTime();
    if (now < transitionTimestamp) {
        if (TransitionHolder) TransitionHolder->SetActive(true);
        if (refreshTimestmp <= now) {
            refreshTimestmp = now + UpdateRate;
            for (auto& img : Bg)
                if (img) img->fillAmount = NormalizedTime;
            for (auto& s : TheSlider)
                if (s) s->SetValueWithoutNotify(NormalizedTime);
        }
    } else if (TransitionHolder) {
        TransitionHolder->SetActive(false);
    }
    // Counts on after the wipe ends, so ShowTime and NormalizedTime go below zero until AddTime
    // resets them.
    ShowTime -= Time::deltaTime();
}

void Transition::DeclareFields(FieldRegistry& f) {
    f.Field("TransitionTime", TransitionTime);
    f.Field("ShowTime", ShowTime);
    f.Field("NormalizedTime", NormalizedTime);
}

}  // namespace isles

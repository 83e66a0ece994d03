#pragma once
/// Copies one text's content into another every frame.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class TmProCopier : public Behaviour {
public:
    Ref<Text> TheText;
    Ref<Text> DefaultText;

    void Update() override {
        if (TheText && DefaultText) TheText->text = DefaultText->text;
    }
};

}  // namespace isles

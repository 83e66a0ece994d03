#pragma once
/// A label that shows the shared score.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace isles {

class ScoreManager : public Behaviour {
public:
    Ref<Text> text;
    /// The score every ScoreManager shows; a new one starts it at 0.
    static inline int score = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace isles

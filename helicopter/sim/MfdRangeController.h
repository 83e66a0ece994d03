#pragma once
/// The map range of the displays, stepped through a list of ranges with two keys (or the
/// "IncreaseRange" / "DecreaseRange" buttons); the terrain picture follows it.
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles::rotorwing {

class TawsImageController;

class MfdRangeController final : public Behaviour {
public:
    /// Nautical miles, ascending.
    std::vector<float> availableRanges{0.1f, 0.5f, 1, 2.5f, 5, 10};
    /// nmi: the range chosen when it starts (the closest one).
    float defaultRange = 1;
    /// Index into availableRanges.
    int selectedRange = 0;
    Key increaseRangeKey = Key::KeypadPlus;
    Key decreaseRangeKey = Key::KeypadMinus;
    /// The terrain picture on the same object.
    Ref<TawsImageController> taws;

    /// nmi.
    float getRange() const;
    void increaseRange();
    void decreaseRange();

    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void Select(int index);
};

}  // namespace isles::rotorwing

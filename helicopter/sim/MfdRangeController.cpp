/*
 * Keeps the chosen range as an index into availableRanges. The keys polled in Update and the
 * handlers bound in Start both step the index by one through Select, which checks it, stores it
 * and passes the new range to the terrain picture. Displays read the result with getRange.
 */
#include "helicopter/sim/MfdRangeController.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/TawsImageController.h"

namespace isles::rotorwing {

void MfdRangeController::Start() {
    if (!taws) taws = gameObject().GetComponent<TawsImageController>();
    BindHandler("IncreaseRange", [this](const HandlerArg&) { increaseRange(); });
    BindHandler("DecreaseRange", [this](const HandlerArg&) { decreaseRange(); });
    // The strict comparison below keeps the earlier of two equally close ranges: a default of 0.75
    // between 0.5 and 1 selects 0.5.
    int closest = 0;
    for (int i = 1; i < static_cast<int>(availableRanges.size()); ++i)
        if (std::fabs(availableRanges[i] - defaultRange) < std::fabs(availableRanges[closest] - defaultRange)) closest = i;
    // With an empty list Select refuses index 0, and getRange answers with defaultRange.
    Select(closest);
}

float MfdRangeController::getRange() const {
    const int n = static_cast<int>(availableRanges.size());
    return selectedRange >= 0 && selectedRange < n ? availableRanges[selectedRange] : defaultRange;
}

void MfdRangeController::Select(int index) {
    // A step past either end is refused, so the range stops there instead of wrapping.
    if (index < 0 || index >= static_cast<int>(availableRanges.size())) return;
    selectedRange = index;
    if (taws) taws->changeRange(availableRanges[index]);
}

void MfdRangeController::increaseRange() { Select(selectedRange + 1); }
void MfdRangeController::decreaseRange() { Select(selectedRange - 1); }

void MfdRangeController::Update() {
    if (Input::GetKeyDown(increaseRangeKey)) increaseRange();
    if (Input::GetKeyDown(decreaseRangeKey)) decreaseRange();
}

void MfdRangeController::DeclareFields(FieldRegistry& f) { f.Field("selectedRange", selectedRange); }

}  // namespace isles::rotorwing

#pragma once
/// The status panel of one publish slot: the map published there, or none.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace isles {

class MapStatus : public Behaviour {
public:
    Ref<Text> MapNameText, PublishStatus;
    /// White while the slot is empty, green once a map is published there.
    Ref<Image> TheBar;

    /// Shows MapName as published; an empty name shows "Null" and "Not Published".
    void UpdateDetails(const std::string& MapName);

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles

/*
 * Shows the state of one publish slot, taking an empty map name as an empty slot, and offers the
 * shown texts as read-only fields. Each widget reference may be unset and is then skipped.
 */
#include "online/MapStatus.h"

#include "engine/scene/Fields.h"

namespace isles {

void MapStatus::UpdateDetails(const std::string& MapName) {
    const bool none = MapName.empty();
    if (MapNameText) MapNameText->text = none ? "Null" : MapName;
    if (PublishStatus) PublishStatus->text = none ? "Not Published" : "Published";
    if (TheBar) TheBar->color = none ? Color::white() : Color::green();
}

void MapStatus::DeclareFields(FieldRegistry& f) {
    f.ReadOnly("MapNameText", [this] { return FieldValue(MapNameText ? MapNameText->text : std::string()); });
    f.ReadOnly("PublishStatus", [this] { return FieldValue(PublishStatus ? PublishStatus->text : std::string()); });
}

}  // namespace isles

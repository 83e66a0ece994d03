#pragma once
/// The creative mode's placeable objects, built from the world's templates.
#include <vector>

#include "common/CatalogEntry.h"

namespace isles {

class CreativeCatalog {
public:
    /// Every entry, in the editor's button order.
    static const std::vector<CatalogEntry>& Entries();
    /// The entry with a name id, or null.
    static const CatalogEntry* Find(const std::string& nameId);
};

}  // namespace isles

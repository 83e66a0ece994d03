#pragma once
/// The flat shapes the map cameras draw: an icon for each kind of thing on the map, the
/// player's arrow and the marker pin. Each is a unit-sized mesh in vertex colours, seen from
/// above, shared by every icon of its kind.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace isles {

enum class MapIconKind { Car, Boat, Aircraft, Trailer, RepairShop, Challenge, Showroom, Helipad, Runway, LumberYard, Factory, CoffeeFactory, CoffeeShop };

class MapIconShapes {
public:
    /// Lying in the x-z plane, facing up, about 1 m across.
    static std::shared_ptr<Mesh> Icon(MapIconKind kind);
    /// In the x-y plane facing +z, tip toward -y: turned by (-90, 0, heading) it lies flat and
    /// points along the heading.
    static std::shared_ptr<Mesh> PlayerArrow();
    /// A pin lying in the x-z plane, facing up.
    static std::shared_ptr<Mesh> MarkerPin();
    /// The one unlit material the shapes share (their colours are in the vertices).
    static std::shared_ptr<Material> Paint();
    /// The main colour of an icon kind.
    static Color ColorOf(MapIconKind kind);
};

}  // namespace isles

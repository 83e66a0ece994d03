#pragma once
/// HUD icons drawn from simple shapes (distance functions), rasterised into the UI atlas at
/// the sizes they are shown at, so they stay smooth from small buttons to large pads.
#include "engine/core/Math.h"
#include "engine/ui/UiAtlas.h"

namespace isles {

/// The shapes an Image can show without a texture.
enum class Icon {
    None,
    Circle,
    Ring,
    Play,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Star,
    Coin,
    Heart,
    Gear,
    Camera,
    Pause,
    MapPin,
    Close,
    Check,
    Plus,
    Bolt,
    /// A "P" in a ring: the parking brake.
    Handbrake,
    /// A spanner: repair.
    Wrench,
    /// A circular arrow: turn the vehicle back onto its wheels.
    FlipUpright,
    /// A hook on its line: tow the vehicle to the repair shop.
    TowHook,
    /// The letter "R": reverse gear.
    Reverse,
    /// A door with an arrow into it: get in or out.
    Door,
    /// A running figure: run.
    Runner,
    /// A ring with cross hairs: aim.
    Crosshair,
    /// A cartridge: fire.
    Bullet,
    /// A three-pronged hook with a ring for its rope: the grappling hook.
    GrappleHook,
    /// A motorbike up on its rear wheel: the wheelie.
    Wheelie,
    Count
};

class IconLibrary {
public:
    /// The icon's atlas image for a displayed size in pixels (cached per size step).
    static const AtlasRegion& Get(Icon icon, int pixelSize);
    /// Signed distance from the icon's outline in its unit square (-1..1, y up); negative inside.
    static float Distance(Icon icon, Vector2 p);
    /// The icon's name ("Coin"), or "" for None.
    static const char* Name(Icon icon);
};

}  // namespace isles

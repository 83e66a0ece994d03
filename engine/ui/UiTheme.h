#pragma once
/// The look of the HUD: colours, corner radii and text sizes in canvas units (a 450-unit-high
/// screen), chosen to read well over a bright 3D world on a phone or a 1280x720 window.
#include "engine/core/Math.h"

namespace isles {

struct UiTheme {
    Color panel = Color::FromBytes(18, 26, 44, 215);
    Color panelOutline = Color::FromBytes(255, 255, 255, 38);
    Color accent = Color::FromBytes(255, 158, 38);
    Color accentDark = Color::FromBytes(200, 104, 20);
    Color positive = Color::FromBytes(76, 210, 110);
    Color danger = Color::FromBytes(236, 76, 76);
    Color info = Color::FromBytes(58, 160, 255);
    Color gold = Color::FromBytes(255, 206, 64);
    Color text = Color::white();
    Color textMuted = Color::FromBytes(190, 202, 222);
    Color track = Color::FromBytes(0, 0, 0, 110);
    Color touchButton = Color::FromBytes(255, 255, 255, 70);
    Color field = Color::FromBytes(255, 255, 255, 235);
    Color fieldText = Color::FromBytes(30, 36, 50);

    float panelRadius = 10;
    float buttonRadius = 8;
    float outlineWidth = 1.2f;
    int smallText = 11;
    int bodyText = 14;
    int titleText = 20;
    int bigText = 32;

    /// The theme the builder uses unless given another.
    static const UiTheme& Default() {
        static const UiTheme theme;
        return theme;
    }
};

}  // namespace isles

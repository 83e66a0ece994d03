#pragma once
/// Letters and plain blocks painted into a CPU picture (a board standing in the world shows it
/// as its material's image): the same font, line breaking and alignment as UI text.
#include <string_view>

#include "engine/render/Overlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace isles {

/// A rectangle of a picture in pixels, origin at the top-left corner, y down (rows as stored).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class TextPainter {
public:
    /// Makes `image` width x height pixels of one colour and bumps its version.
    static void Clear(OverlayTexture& image, int width, int height, Color colour);
    /// Paints a block of colour over the picture, blended by the colour's alpha; clipped to it.
    static void Fill(OverlayTexture& image, PixelRect rect, Color colour);
    /// Paints UTF-8 text (lines broken at "\n") into `box`, blended over what is there; a line
    /// wider than the box is drawn smaller until it fits (down to 6 pixels), and glyphs outside
    /// the picture are clipped.
    static void Write(OverlayTexture& image, std::string_view utf8, PixelRect box, int pixelSize, Color colour,
                      TextAnchor alignment = TextAnchor::UpperLeft, FontStyle style = FontStyle::Regular);
};

}  // namespace isles

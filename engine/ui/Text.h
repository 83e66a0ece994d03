#pragma once
/// A UTF-8 label (CJK included) in the game's font: size in canvas units, nine alignments,
/// word wrapping, optional best fit and drop shadow. Layout is cached until something changes.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace isles {

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at the rectangle's width; off, lines run past it.
    bool wrap = true;
    float lineSpacing = 1;
    /// Shrinks the size (down to bestFitMinSize) until the text fits its rectangle.
    bool bestFit = false;
    int bestFitMinSize = 8;
    /// A soft drop shadow that keeps HUD text readable over the world.
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.55f};
    Vector2 shadowOffset{1, -1};
    /// Code point index of the input caret, or -1 for none (set by an input field).
    int caretIndex = -1;
    Color caretColor = Color::white();

    /// The layout for a rectangle and pixels per unit (cached).
    const TextLayoutResult& Layout(const UiRect& rect, Vector2 scale);
    /// The pixel size last drawn at (after best fit).
    int resolvedPixelSize() const { return layout_.pixelSize; }

    void Populate(UiMesh& mesh, const UiRect& rect, float alpha, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;

protected:
    bool AppendGeometryKey(std::string& key) const override;

private:
    struct Key {
        std::string text;
        int fontSize = -1, minSize = 0, style = 0, alignment = 0;
        bool wrap = false, bestFit = false;
        float lineSpacing = 0, scale = 0, width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    TextLayoutResult layout_;
};

}  // namespace isles

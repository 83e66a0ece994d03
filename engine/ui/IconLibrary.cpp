/*
 * Describes each icon as a signed distance function, negative inside and zero on the outline, and
 * turns it into a smooth-edged alpha image on demand. Small primitives measure circles, boxes,
 * strokes, polygons and arcs; the icon functions join them with min, intersect them with max and
 * cut holes with max of a negated shape. A request goes through a cache stepped by size, and on a
 * miss each pixel centre is mapped into the -1..1 square and measured. Order matters when shapes
 * combine, because a part joined after a cut is not cut by it.
 */
#include "engine/ui/IconLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

namespace isles {
namespace {

float Length(Vector2 v) { return v.magnitude(); }

float Circle(Vector2 p, Vector2 c, float r) { return Length(p - c) - r; }

// The half size already includes the rounding: the radius is taken off before measuring and given
// back at the end. With half width 0.26 and radius 0.06, a point 0.26 to the right of the centre
// has q.x 0.06, and 0.06 - 0.06 = 0 puts it on the outline. The min term supplies the negative
// depth inside.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float thickness) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.f, 1.f);
    return Length(pa - ba * h) - thickness;
}

// Distances stay squared until the end, so only one root is taken. Neighbouring points must
// differ, or the projection onto their edge divides zero by zero.
float Polygon(Vector2 p, std::initializer_list<Vector2> pts) {
    std::vector<Vector2> v(pts);
    float d = Vector2::Dot(p - v[0], p - v[0]), s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.f, 1.f);
        d = std::min(d, Vector2::Dot(b, b));
        // Each edge that a horizontal ray from the point crosses flips the sign, so an odd count
        // means inside. This works for points listed in either direction.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(Vector2 p) {
    std::array<Vector2, 10> v;
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips and odd ones the notches, starting straight up. Moving all down
        // by 0.06 evens the margins: the top tip lands at 0.92 and the lowest ones near -0.85.
        float a = Mathf::PI * 0.5f + i * Mathf::PI / 5, r = i % 2 ? 0.42f : 0.98f;
        v[i] = {std::cos(a) * r, std::sin(a) * r - 0.06f};
    }
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

float Heart(Vector2 p) {
    constexpr float k = 0.6f;  // the classic heart spans 0..1.1 in y
    // Folding x makes one half serve both sides. In these coordinates the bottom tip is at the
    // origin, which is y = -0.52 / 0.6, about -0.87, in the icon square.
    Vector2 q{std::fabs(p.x) * k, p.y * k + 0.52f};
    float d;
    if (q.y + q.x > 1)
        d = Length(q - Vector2{0.25f, 0.75f}) - std::sqrt(2.f) / 4;
    else {
        // Below the lobe the nearest outline is either the notch at (0, 1) or the diagonal side; m
        // projects the point onto that diagonal and stops at the tip.
        float m = 0.5f * std::max(q.x + q.y, 0.f);
        d = std::sqrt(std::min(Vector2::Dot(q - Vector2{0, 1}, q - Vector2{0, 1}),
                               Vector2::Dot(q - Vector2{m, m}, q - Vector2{m, m}))) *
            (q.x - q.y >= 0 ? 1.f : -1.f);
    }
    // The shape was measured shrunk by k, so dividing brings the distance back to icon units,
    // which the edge smoothing relies on.
    return d / k;
}

float Gear(Vector2 p) {
    constexpr float sector = 2 * Mathf::PI / 8;
    float r = Length(p), a = std::atan2(p.y, p.x);
    // Folds the angle onto the nearest of eight teeth, so one box draws them all: 50 degrees
    // becomes 50 - 45 = 5.
    a = a - sector * std::floor(a / sector + 0.5f);
    // The tooth starts at radius 0.63, inside the 0.68 body, so no gap shows between them.
    float tooth = Box({r * std::cos(a), r * std::sin(a)}, {0.8f, 0}, {0.17f, 0.15f}, 0.04f);
    float body = std::min(Circle(p, {}, 0.68f), tooth);
    return std::max(body, -Circle(p, {}, 0.28f));
}

// A ring arc from `from` to `to` radians (counter-clockwise), drawn `thickness` wide.
float Arc(Vector2 p, Vector2 c, float r, float from, float to, float thickness) {
    const Vector2 q = p - c;
    // atan2 gives -pi to pi, so the angle is raised by whole turns until it reaches `from`. For an
    // arc from 180 to 360 degrees, a point straight below the centre comes out as -90 and becomes
    // 270, which is on the arc.
    float a = std::atan2(q.y, q.x);
    while (a < from) a += 2 * Mathf::PI;
    if (a <= to) return std::fabs(Length(q) - r) - thickness;
    // Past either end the nearer end point counts, which gives the arc round caps.
    const Vector2 a0 = c + Vector2{std::cos(from), std::sin(from)} * r, a1 = c + Vector2{std::cos(to), std::sin(to)} * r;
    return std::min(Length(p - a0), Length(p - a1)) - thickness;
}

float FlipUpright(Vector2 p) {
    // Three quarters of a turn ending in an arrowhead that points along the turn.
    constexpr float r = 0.6f, end = Mathf::PI * 0.25f;
    const float arc = Arc(p, {}, r, end, end + Mathf::PI * 1.5f, 0.12f);
    const Vector2 tip{std::cos(end) * r, std::sin(end) * r};
    // `along` is the clockwise tangent at the arc's starting angle, where the head sits; `out`
    // points away from the centre.
    const Vector2 along{std::sin(end), -std::cos(end)}, out{std::cos(end), std::sin(end)};
    const float head = Polygon(p, {tip + along * 0.38f, tip + out * 0.3f - along * 0.04f, tip - out * 0.3f - along * 0.04f});
    return std::min(arc, head);
}

float TowHook(Vector2 p) {
    const float line = Segment(p, {0.2f, 0.95f}, {0.2f, 0.62f}, 0.06f);
    const float eye = std::fabs(Length(p - Vector2{0.2f, 0.5f}) - 0.12f) - 0.06f;
    const float shank = Segment(p, {0.2f, 0.36f}, {0.2f, -0.3f}, 0.12f);
    // The half circle's right end is at x = -0.12 + 0.32 = 0.2, where the shank ends, and its left
    // end at -0.44 lies under the barb. Moving one part means moving the others.
    const float bowl = Arc(p, {-0.12f, -0.3f}, 0.32f, Mathf::PI, 2 * Mathf::PI, 0.12f);
    const float point = Polygon(p, {{-0.58f, -0.3f}, {-0.32f, -0.3f}, {-0.45f, 0.08f}});
    return std::min({line, eye, shank, bowl, point});
}

float Reverse(Vector2 p) {
    const float stem = Box(p, {-0.34f, 0}, {0.13f, 0.8f}, 0.03f);
    const float top = Segment(p, {-0.34f, 0.67f}, {0.08f, 0.67f}, 0.13f);
    const float middle = Segment(p, {-0.34f, 0.03f}, {0.08f, 0.03f}, 0.13f);
    // Centre 0.35 and radius 0.32 put the ends at y 0.67 and 0.03, level with the two horizontal
    // strokes.
    const float bowl = Arc(p, {0.08f, 0.35f}, 0.32f, -Mathf::PI * 0.5f, Mathf::PI * 0.5f, 0.13f);
    const float leg = Segment(p, {0.0f, 0.03f}, {0.48f, -0.72f}, 0.14f);
    return std::min({stem, top, middle, bowl, leg});
}

float Door(Vector2 p) {
    const float panel = std::max(Box(p, {-0.3f, 0}, {0.36f, 0.86f}, 0.05f), -Circle(p, {-0.08f, -0.04f}, 0.08f));
    const float shaft = Segment(p, {0.95f, 0}, {0.4f, 0}, 0.1f);
    const float head = Polygon(p, {{0.16f, 0}, {0.5f, 0.3f}, {0.5f, -0.3f}});
    return std::min({panel, shaft, head});
}

float Runner(Vector2 p) {
    constexpr float t = 0.1f;
    // Limbs start at these shared joints, and the strokes' round ends close the corners.
    const Vector2 neck{0.12f, 0.42f}, hip{-0.08f, -0.06f};
    const float head = Circle(p, {0.26f, 0.7f}, 0.16f);
    const float torso = Segment(p, neck, hip, 0.12f);
    const float frontArm = std::min(Segment(p, neck, {0.4f, 0.18f}, t), Segment(p, {0.4f, 0.18f}, {0.64f, 0.34f}, t));
    const float backArm = std::min(Segment(p, neck, {-0.2f, 0.26f}, t), Segment(p, {-0.2f, 0.26f}, {-0.42f, 0.02f}, t));
    const float frontLeg = std::min(Segment(p, hip, {0.26f, -0.36f}, t), Segment(p, {0.26f, -0.36f}, {0.2f, -0.86f}, t));
    const float backLeg = std::min(Segment(p, hip, {-0.3f, -0.46f}, t), Segment(p, {-0.3f, -0.46f}, {-0.68f, -0.4f}, t));
    return std::min({head, torso, frontArm, backArm, frontLeg, backLeg});
}

float Crosshair(Vector2 p) {
    // The ring covers radii 0.52 to 0.68, and the ticks run through it from 0.3 to 0.95, leaving a
    // clear space around the centre dot.
    const float ring = std::fabs(Length(p) - 0.6f) - 0.08f;
    float ticks = std::min(Segment(p, {0, 0.3f}, {0, 0.95f}, 0.07f), Segment(p, {0, -0.3f}, {0, -0.95f}, 0.07f));
    ticks = std::min({ticks, Segment(p, {0.3f, 0}, {0.95f, 0}, 0.07f), Segment(p, {-0.3f, 0}, {-0.95f, 0}, 0.07f)});
    return std::min({ring, ticks, Circle(p, {}, 0.09f)});
}

float Bullet(Vector2 p) {
    // The second term is negative above y = 0.3, so max keeps just the upper half of the circle.
    const float nose = std::max(Circle(p, {0, 0.3f}, 0.3f), -(p.y - 0.3f));
    const float tip = Polygon(p, {{-0.3f, 0.3f}, {0.3f, 0.3f}, {0, 0.92f}});
    const float slug = std::min(std::max(nose, -(p.y - 0.2f)), tip);
    const float casing = Box(p, {0, -0.3f}, {0.3f, 0.5f}, 0.04f);
    const float rim = Box(p, {0, -0.84f}, {0.36f, 0.08f}, 0.03f);
    const float gap = Box(p, {0, 0.25f}, {0.4f, 0.03f}, 0);
    return std::max(std::min({slug, casing, rim}), -gap);
}

float GrappleHook(Vector2 p) {
    const float ring = std::fabs(Length(p - Vector2{0, 0.72f}) - 0.15f) - 0.07f;
    const float shank = Segment(p, {0, 0.56f}, {0, -0.82f}, 0.1f);
    float prongs = Arc(p, {0, -0.28f}, 0.56f, Mathf::PI, 2 * Mathf::PI, 0.1f);
    // Mirroring by `side` reverses the order of the barb's points, which Polygon accepts.
    for (float side : {-1.f, 1.f})
        prongs = std::min(prongs, Polygon(p, {{side * 0.4f, -0.28f}, {side * 0.74f, -0.28f}, {side * 0.57f, 0.1f}}));
    return std::min({ring, shank, prongs});
}

float Wheelie(Vector2 p) {
    const Vector2 rear{-0.5f, -0.55f}, front{0.42f, 0.18f};
    const float wheels = std::min(std::fabs(Length(p - rear) - 0.3f) - 0.08f, std::fabs(Length(p - front) - 0.3f) - 0.08f);
    const float frame = std::min(Segment(p, rear, {0.0f, -0.2f}, 0.08f), Segment(p, {0.0f, -0.2f}, front, 0.08f));
    const float rider = std::min(Segment(p, {-0.12f, -0.12f}, {-0.3f, 0.42f}, 0.09f), Circle(p, {-0.34f, 0.66f}, 0.15f));
    const float bars = Segment(p, {-0.26f, 0.3f}, {0.22f, 0.5f}, 0.07f);
    return std::min({wheels, frame, rider, bars});
}

float Rotated(Icon base, Vector2 p, int quarterTurns) {
    // Turning the sample point clockwise turns the picture counter-clockwise. One turn maps (-1,
    // 0) to (0, 1), so the up arrow's tip appears on the left; three turns put it on the right.
    for (int i = 0; i < quarterTurns; ++i) p = {p.y, -p.x};
    return IconLibrary::Distance(base, p);
}

}  // namespace

float IconLibrary::Distance(Icon icon, Vector2 p) {
    switch (icon) {
        case Icon::None:
        // A distance of 1 is outside everywhere, so these rasterise to a fully transparent image.
        case Icon::Count: return 1;
        case Icon::Circle: return Circle(p, {}, 0.95f);
        case Icon::Ring: return std::fabs(Length(p) - 0.82f) - 0.13f;
        case Icon::Play: return Polygon(p, {{-0.55f, 0.8f}, {-0.55f, -0.8f}, {0.85f, 0}});
        case Icon::ArrowUp:
            return std::min(Polygon(p, {{0, 0.92f}, {-0.8f, 0.05f}, {0.8f, 0.05f}}), Box(p, {0, -0.42f}, {0.26f, 0.5f}, 0.06f));
        case Icon::ArrowDown: return Rotated(Icon::ArrowUp, p, 2);
        case Icon::ArrowLeft: return Rotated(Icon::ArrowUp, p, 1);
        case Icon::ArrowRight: return Rotated(Icon::ArrowUp, p, 3);
        case Icon::Star: return Star(p);
        case Icon::Coin: {
            // Cuts a groove between radii 0.66 and 0.78 into the disc; the slot in the middle is
            // cut next.
            float d = std::max(Circle(p, {}, 0.95f), -(std::fabs(Length(p) - 0.72f) - 0.06f));
            return std::max(d, -Box(p, {}, {0.13f, 0.38f}, 0.06f));
        }
        case Icon::Heart: return Heart(p);
        case Icon::Gear: return Gear(p);
        case Icon::Camera: {
            float body = std::min(Box(p, {0, -0.12f}, {0.92f, 0.58f}, 0.16f), Box(p, {-0.28f, 0.5f}, {0.32f, 0.16f}, 0.06f));
            float lens = Circle(p, {0, -0.12f}, 0.36f);
            // The inner dot is joined after the lens hole is cut, otherwise the hole would remove
            // it.
            return std::min(std::max(body, -lens), Circle(p, {0, -0.12f}, 0.2f));
        }
        case Icon::Pause: return std::min(Box(p, {-0.36f, 0}, {0.19f, 0.78f}, 0.07f), Box(p, {0.36f, 0}, {0.19f, 0.78f}, 0.07f));
        case Icon::MapPin: {
            float pin = std::min(Circle(p, {0, 0.3f}, 0.6f), Polygon(p, {{-0.52f, 0.02f}, {0.52f, 0.02f}, {0, -0.95f}}));
            return std::max(pin, -Circle(p, {0, 0.3f}, 0.24f));
        }
        case Icon::Close:
            return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f));
        case Icon::Check:
            return std::min(Segment(p, {-0.68f, 0.02f}, {-0.22f, -0.48f}, 0.15f), Segment(p, {-0.22f, -0.48f}, {0.72f, 0.58f}, 0.15f));
        case Icon::Handbrake: {
            const float ring = std::fabs(Length(p) - 0.84f) - 0.1f;
            const float stem = Box(p, {-0.2f, 0}, {0.1f, 0.46f}, 0.03f);
            // The second term drops everything left of x = -0.2, the middle of the stem, leaving
            // the bowl of the letter.
            const float bowl = std::max(std::fabs(Length(p - Vector2{-0.02f, 0.2f}) - 0.2f) - 0.09f, -(p.x + 0.2f));
            return std::min(ring, std::min(stem, bowl));
        }
        case Icon::Wrench: {
            const float handle = Segment(p, {-0.62f, -0.62f}, {0.2f, 0.2f}, 0.13f);
            const Vector2 head{0.36f, 0.36f};
            const float ring = std::fabs(Length(p - head) - 0.3f) - 0.13f;
            // The open jaw faces up and right, away from the handle.
            const float jaw = Segment(p, head, head + Vector2{0.5f, 0.5f}, 0.14f);
            // The jaw is cut from the ring alone before the handle is joined, so the handle stays
            // whole.
            return std::min(handle, std::max(ring, -jaw));
        }
        case Icon::Plus: return std::min(Box(p, {}, {0.75f, 0.15f}, 0.05f), Box(p, {}, {0.15f, 0.75f}, 0.05f));
        case Icon::Bolt:
            return Polygon(p, {{0.18f, 0.96f}, {-0.58f, -0.1f}, {-0.06f, -0.1f}, {-0.22f, -0.96f}, {0.58f, 0.16f}, {0.06f, 0.16f}});
        case Icon::FlipUpright: return FlipUpright(p);
        case Icon::TowHook: return TowHook(p);
        case Icon::Reverse: return Reverse(p);
        case Icon::Door: return Door(p);
        case Icon::Runner: return Runner(p);
        case Icon::Crosshair: return Crosshair(p);
        case Icon::Bullet: return Bullet(p);
        case Icon::GrappleHook: return GrappleHook(p);
        case Icon::Wheelie: return Wheelie(p);
    }
    return 1;
}

const char* IconLibrary::Name(Icon icon) {
    // Indexed by the enum's value, so the names must keep the order of Icon. Count is one past the
    // last name and yields "".
    static constexpr const char* kNames[] = {"",     "Circle", "Ring",  "Play", "ArrowUp", "ArrowDown", "ArrowLeft",
                                             "ArrowRight", "Star", "Coin", "Heart", "Gear", "Camera",
                                             "Pause", "MapPin", "Close", "Check", "Plus", "Bolt", "Handbrake", "Wrench",
                                             "FlipUpright", "TowHook", "Reverse", "Door", "Runner", "Crosshair", "Bullet",
                                             "GrappleHook", "Wheelie"};
    auto i = static_cast<size_t>(icon);
    return i < std::size(kNames) ? kNames[i] : "";
}

const AtlasRegion& IconLibrary::Get(Icon icon, int pixelSize) {
    static std::map<std::pair<int, int>, AtlasRegion> cache;
    // Rounds up to a multiple of 16 within 16 to 256, so nearby sizes share an image: 33 becomes
    // 48, 0 becomes 16 and 300 becomes 256.
    int size = std::clamp((pixelSize + 15) / 16 * 16, 16, 256);
    auto key = std::make_pair(static_cast<int>(icon), size);
    // Map entries stay put when others are added, so references returned earlier remain valid.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<uint8_t> alpha(static_cast<size_t>(size) * size);
    float half = size * 0.5f;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            // Samples pixel centres, with row 0 at the top where y is near 1. At size 16 the first
            // column is 0.5 / 8 - 1 = -0.9375.
            Vector2 p{(col + 0.5f) / half - 1, 1 - (row + 0.5f) / half};
            // Multiplying by half turns the distance into pixels, giving an edge one pixel wide: a
            // centre right on the outline gets coverage 0.5, stored as 128.
            float coverage = std::clamp(0.5f - Distance(icon, p) * half, 0.f, 1.f);
            alpha[static_cast<size_t>(row) * size + col] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    return cache[key] = UiAtlas::Shared().Add(alpha.data(), size, size, size);
}

}  // namespace isles

/*
 * Builds the helicopter's cockpit on the HUD canvas: a strip along the bottom with an attitude
 * display, a navigation display and a block of instruments, plus a view button and touch joysticks
 * on mobile. The code only creates the widgets and connects them to behaviour components, which
 * move them at run time, so sizes, pivots and angles set here must agree with the scales handed to
 * those components. The terrain and range controllers sit on the strip and are made first, because
 * the navigation display keeps pointers to both.
 */
#include <string>

#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiBuilder.h"
#include "helicopter/sim/FlightPlanDisplay.h"
#include "helicopter/sim/MfdRangeController.h"
#include "helicopter/sim/MfdRendererController.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/TawsImageController.h"
#include "helicopter/sim/instruments/AltitudeDialBehavior.h"
#include "helicopter/sim/instruments/FuelBehavior.h"
#include "helicopter/sim/instruments/PitchBehavior.h"
#include "helicopter/sim/instruments/RadioAltimeterBehavior.h"
#include "helicopter/sim/instruments/RollBehavior.h"
#include "helicopter/sim/instruments/RoseBehavior.h"
#include "helicopter/sim/instruments/RotorSpeedBeavior.h"
#include "helicopter/sim/instruments/SpeedDialBehavior.h"
#include "helicopter/sim/instruments/TawsScannerBehavior.h"
#include "helicopter/sim/instruments/VertSpeedBehavior.h"
#include "world/scenes/HeliSimScene.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

using namespace rotorwing;

const Color kScreen = Color::FromBytes(8, 12, 16);
const Color kBezel = Color::FromBytes(40, 44, 50);
const Color kInk = Color::FromBytes(230, 235, 240);
constexpr float kStrip = 150;  // canvas units: height of the display strip

// The pivot is the point a node turns about and is placed by, so it is set explicitly here instead
// of being left to the builder.
RectTransform* Node(UiBuilder& ui, Transform* parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size,
                    Vector2 pivot) {
    RectTransform* rt = ui.AddNode(parent, name, {anchor, at, size});
    rt->pivot = pivot;
    return rt;
}

// Placed from the parent's centre and closed to touches, so decoration does not take input meant
// for buttons.
Image* Rect(UiBuilder& ui, Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color c,
            Vector2 pivot = {0.5f, 0.5f}) {
    Image* img = ui.AddRect(parent, name, {UiAnchor::Center, at, size}, c);
    img->rectTransform()->pivot = pivot;
    img->raycastTarget = false;
    return img;
}

Text* Label(UiBuilder& ui, Transform* parent, const std::string& name, Vector2 at, const std::string& text, int size) {
    Text* t = ui.AddLabel(parent, name, {UiAnchor::Center, at, {90, 16}}, text, size);
    t->color = kInk;
    return t;
}

// A round dial face with a caption; the needle points up at rotation 0 from the centre.
Transform* Dial(UiBuilder& ui, Transform* parent, const std::string& name, Vector2 at, const std::string& caption,
                Transform** needle, Text** readout, Vector2 needlePivot = {0.5f, 0}, Vector2 needleSize = {2.5f, 28}) {
    // A corner radius of 33 on a square of 66 makes the face a full circle.
    Image* face = ui.AddRect(parent, name, {UiAnchor::BottomLeft, at, {66, 66}}, kScreen, 33);
    face->outlineWidth = 1.5f;
    face->outlineColor = kBezel;
    face->raycastTarget = false;
    Label(ui, &face->transform(), "Caption", {0, -22}, caption, 8);
    *readout = Label(ui, &face->transform(), "Readout", {0, 14}, "0", 10);
    *needle = &Rect(ui, &face->transform(), "Needle", {}, needleSize, Color::FromBytes(255, 255, 255), needlePivot)->transform();
    // Added after the needle so that it covers the needle's foot.
    Rect(ui, &face->transform(), "Hub", {}, {6, 6}, kBezel);
    return &face->transform();
}

void AttitudeDisplay(UiBuilder& ui, Transform* strip) {
    Image* screen = ui.AddRect(strip, "Attitude", {UiAnchor::BottomLeft, {8, 8}, {134, 134}}, kScreen, 4);
    screen->raycastTarget = false;
    // Clips the tape below, which is far larger than the screen.
    screen->gameObject().AddComponent<RectMask>();
    RectTransform* rollNode = Node(ui, &screen->transform(), "RollScale", UiAnchor::Center, {}, {134, 134}, {0.5f, 0.5f});
    auto* roll = rollNode->gameObject().AddComponent<RollBehavior>();
    // A child of the roll node, so the tape slides along the already tilted axis and the horizon
    // banks and pitches together.
    RectTransform* tape = Node(ui, &rollNode->transform(), "PitchTape", UiAnchor::Center, {}, {400, 800}, {0.5f, 0.5f});
    Rect(ui, &tape->transform(), "Sky", {0, 200}, {400, 400}, Color::FromBytes(40, 110, 200));
    Rect(ui, &tape->transform(), "Ground", {0, -200}, {400, 400}, Color::FromBytes(130, 85, 40));
    Rect(ui, &tape->transform(), "Horizon", {}, {400, 1.5f}, kInk);
    // The tape's scale is 2 units a degree, so the 10 degree rung lies 20 units up. Multiples of
    // 20 get the wide rung.
    for (int deg : {-20, -10, 10, 20}) Rect(ui, &tape->transform(), "Rung" + std::to_string(deg), {0, deg * 2.f}, {deg % 20 ? 20.f : 36.f, 1}, kInk);
    auto* pitch = tape->gameObject().AddComponent<PitchBehavior>();
    // Must match the rung spacing: 10 degrees are 20 units.
    pitch->translationPer10Degrees = -20;  // the horizon drops as the nose rises
    // At the limit of 40 degrees the tape has moved 80 units. The sky and the ground are each 400
    // high, so neither runs out inside the screen.
    pitch->minPitch = -40;
    pitch->maxPitch = 40;
    // The wings and the slip gauge belong to the screen, not to the roll node, so they stay fixed
    // while the horizon moves behind them.
    Rect(ui, &screen->transform(), "WingLeft", {-26, 0}, {28, 3}, Color::FromBytes(255, 210, 0));
    Rect(ui, &screen->transform(), "WingRight", {26, 0}, {28, 3}, Color::FromBytes(255, 210, 0));
    Rect(ui, &screen->transform(), "SlipBar", {0, -56}, {50, 10}, Color::FromBytes(30, 30, 30));
    roll->indicator = Rect(ui, &screen->transform(), "SlipBall", {0, -56}, {9, 9}, kInk)->rectTransform();
    roll->maxSlip = 20;
    // The bar is 50 wide and the ball 9, so a deviation of 20 puts the ball's edge at 24.5, just
    // within the bar's half width of 25.
    roll->maxDeviation = 20;
}

void NavigationDisplay(UiBuilder& ui, Transform* strip, TawsImageController& taws, MfdRangeController& range) {
    constexpr float kRadius = 100;  // canvas units from the helicopter to the edge of the picture
    Image* screen = ui.AddRect(strip, "Navigation", {UiAnchor::BottomLeft, {150, 8}, {230, 134}}, kScreen, 4);
    screen->raycastTarget = false;
    screen->gameObject().AddComponent<RectMask>();
    Transform* s = &screen->transform();
    Image* picture = ui.AddRect(s, "TawsPicture", {UiAnchor::Bottom, {0, 12}, {2 * kRadius, kRadius}}, Color::white());
    picture->raycastTarget = false;
    picture->gameObject().AddComponent<TawsRenderTarget>();
    // Uses the picture's anchor and offset, so the helicopter sits at the middle of the picture's
    // lower edge. Whatever turns with heading or track hangs under this node and turns about that
    // point.
    RectTransform* ownship = Node(ui, s, "Ownship", UiAnchor::Bottom, {0, 12}, {1, 1}, {0.5f, 0.5f});
    Transform* o = &ownship->transform();

    auto* scanner = ownship->gameObject().AddComponent<TawsScannerBehavior>();
    scanner->taws = &taws;
    // The pivot at the foot makes each mark swing about the helicopter, reaching exactly to the
    // edge of the picture.
    scanner->markLeft = &Rect(ui, o, "ScanLeft", {}, {1, kRadius}, Color::FromBytes(255, 255, 255, 120), {0.5f, 0})->transform();
    scanner->markRight = &Rect(ui, o, "ScanRight", {}, {1, kRadius}, Color::FromBytes(255, 255, 255, 120), {0.5f, 0})->transform();

    // The flight plan on a layer that turns with the heading.
    RectTransform* mapLayer = Node(ui, o, "Map", UiAnchor::Center, {}, {1, 1}, {0.5f, 0.5f});
    auto* plan = ownship->gameObject().AddComponent<FlightPlanDisplay>();
    plan->map = mapLayer;
    plan->rangeController = &range;
    // The same radius as the picture, so that waypoints and terrain are drawn to one scale.
    plan->rangeInPixels = kRadius;
    plan->lineWidth = 1.5f;
    for (int i = 0; i < 8; ++i) {
        // The pivot at the left end lets a leg be placed at its start and then turned and
        // stretched towards its end. The images are a fixed pool of eight and start hidden.
        plan->legImages.push_back(Rect(ui, &mapLayer->transform(), "Leg" + std::to_string(i), {}, {1, 1.5f}, kInk, {0, 0.5f}));
        plan->legImages.back()->gameObject().SetActive(false);
    }
    for (int i = 0; i < 8; ++i) {
        Image* wp = ui.AddIcon(&mapLayer->transform(), "Waypoint" + std::to_string(i), {UiAnchor::Center, {}, {8, 8}}, Icon::Ring, kInk);
        wp->gameObject().SetActive(false);
        plan->waypointImages.push_back(wp);
    }

    // The compass arc and the ground track, centred on the helicopter.
    RectTransform* roseNode = Node(ui, o, "Rose", UiAnchor::Center, {}, {1, 1}, {0.5f, 0.5f});
    auto* rose = ownship->gameObject().AddComponent<RoseBehavior>();
    rose->rose = &roseNode->transform();
    rose->rangeController = &range;
    const char* cardinals[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 36; ++i) {
        RectTransform* spoke = Node(ui, &roseNode->transform(), "Tick" + std::to_string(i), UiAnchor::Center, {}, {1, 1}, {0.5f, 0.5f});
        // Positive angles turn anticlockwise, so the minus sign lays the ticks out clockwise like
        // a compass: tick 9 is at -90 degrees, to the right, and gets the E.
        spoke->transform().SetLocalRotation(Quaternion::Euler(0, 0, -10.f * i));
        // Every third tick, each 30 degrees, is twice as long. The marks lie just outside the
        // picture's radius.
        Rect(ui, &spoke->transform(), "Mark", {0, kRadius + 2}, {1.2f, i % 3 ? 4.f : 8.f}, kInk);
        if (i % 9 == 0) Label(ui, &spoke->transform(), "Card", {0, kRadius - 10}, cardinals[i / 9], 9);
    }
    RectTransform* trackNode = Node(ui, o, "Track", UiAnchor::Center, {}, {1, 1}, {0.5f, 0.5f});
    // Set off from its node by 80 units, so turning the node carries the ball round the
    // helicopter.
    ui.AddIcon(&trackNode->transform(), "TrackBall", {UiAnchor::Center, {0, kRadius * 0.8f}, {7, 7}}, Icon::Circle, Color::FromBytes(80, 255, 120));
    rose->trackBall = &trackNode->transform();
    for (int i = 0; i < 2; ++i) {
        // Two labels to the upper left, at (-42, 35) for the inner one and (-92, 70) for the
        // outer. They stay blank until the rose fills them in.
        Text* ring = Label(ui, o, "Range" + std::to_string(i), {-kRadius * 0.5f * (i + 1) + 8, kRadius * 0.5f * (i + 1) * 0.7f}, "", 8);
        rose->ranges.push_back(ring);
    }
    Image* own = ui.AddIcon(o, "OwnshipSymbol", {UiAnchor::Center, {}, {10, 10}}, Icon::ArrowUp, Color::FromBytes(255, 210, 0));
    (void)own;
    Image* box = ui.AddRect(s, "HeadingBox", {UiAnchor::Top, {0, -4}, {36, 16}}, Color::black());
    box->rectTransform()->pivot = {0.5f, 1};
    box->outlineWidth = 1;
    box->outlineColor = kInk;
    rose->readout = ui.AddLabel(&box->transform(), "Heading", {UiAnchor::Center, {}, {36, 16}}, "360", 10);

    // With the pivot in the upper right corner the offsets are margins from the screen's corner,
    // and the second button clears the first by 4.
    ui.AddButton(s, "RangeUp", {UiAnchor::TopRight, {-4, -4}, {20, 16}}, "+", "IncreaseRange")->rectTransform()->pivot = {1, 1};
    ui.AddButton(s, "RangeDown", {UiAnchor::TopRight, {-4, -24}, {20, 16}}, "-", "DecreaseRange")->rectTransform()->pivot = {1, 1};
}

void Instruments(UiBuilder& ui, Transform* strip) {
    Transform* needle = nullptr;
    Text* readout = nullptr;
    // Faces are 66 wide at steps of 72, so three columns end at 390 + 144 + 66 = 600, inside the
    // strip's 610.
    const float x0 = 390, dx = 72;

    Dial(ui, strip, "Airspeed", {x0, 78}, "KT", &needle, &readout);
    // The needle's parent is the dial face, so the behaviour goes on the face. `needle` and
    // `readout` are reused, and each dial must be wired up before the next Dial call overwrites
    // them.
    auto* speed = needle->parent()->gameObject().AddComponent<SpeedDialBehavior>();
    speed->needle = needle;
    float* marks[] = {&speed->rotationAt0,   &speed->rotationAt20,  &speed->rotationAt40,  &speed->rotationAt60,
                      &speed->rotationAt80,  &speed->rotationAt100, &speed->rotationAt120, &speed->rotationAt140,
                      &speed->rotationAt160, &speed->rotationAt180, &speed->rotationAt200};
    // An even scale of 30 degrees per 20 knots: 0 is at 150, 100 points straight up at 0, and 200
    // is at -150.
    for (int i = 0; i < 11; ++i) *marks[i] = 150.f - 30.f * i;
    readout->gameObject().SetActive(false);

    // This needle has its pivot at the right end and lies flat, so it points left at rotation 0,
    // which is level flight.
    Dial(ui, strip, "VerticalSpeed", {x0 + dx, 78}, "FPM", &needle, &readout, {1, 0.5f}, {28, 2.5f});
    auto* vsi = needle->parent()->gameObject().AddComponent<VertSpeedBehavior>();
    vsi->needle = needle;
    vsi->readout = readout;
    // The scale is stretched near zero: the first 1000 take 60 degrees, while the 2000 from 4000
    // to 6000 take only 30.
    vsi->rotationAt500 = 30, vsi->rotationAt1000 = 60, vsi->rotationAt2000 = 100, vsi->rotationAt4000 = 140,
    vsi->rotationAt6000 = 170;

    Dial(ui, strip, "Altimeter", {x0 + 2 * dx, 78}, "FT", &needle, &readout);
    auto* alt = needle->parent()->gameObject().AddComponent<AltitudeDialBehavior>();
    alt->needle100 = needle;
    // Shorter and wider than the hundreds needle, so the two can be told apart when they overlap.
    alt->needle1000 = &Rect(ui, needle->parent(), "Needle1000", {}, {4, 18}, Color::FromBytes(255, 210, 0), {0.5f, 0})->transform();
    // Ten steps of 36 degrees make a full turn, so the needle goes round once every 1000 feet,
    // clockwise because of the sign.
    alt->rotationPer100Feet = -36;
    alt->maxAlt = 100000;
    readout->gameObject().SetActive(false);

    Dial(ui, strip, "RotorSpeed", {x0, 8}, "NR %", &needle, &readout);
    auto* nr = needle->parent()->gameObject().AddComponent<RotorSpeedBeavior>();
    nr->needle = needle;
    nr->readout = readout;
    nr->needleImages = {needle->gameObject().GetComponent<Image>()};
    // These marks lie on one straight line of 1.8 degrees per percent: 135 - 1.8 * 110 = -63.
    nr->rotationAt0 = 135, nr->rotationAt50 = 45, nr->rotationAt100 = -45, nr->rotationAt110 = -63;
    // Asks the dial itself for the angle, so the colour limits follow its scale. The rotation
    // marks above must be set first. On that scale 85 percent is at -18 degrees and 105 at -54.
    auto angleAt = [&](float percent) { return nr->needleAngle(percent); };
    nr->lowerRedAngleBoundary = angleAt(85);
    nr->lowerYellowAngleBoundary = angleAt(95);
    nr->upperYellowAngleBoundary = angleAt(105);
    nr->upperRedAngleBoundary = angleAt(108);

    // The radio altimeter is a readout that appears below 2500 ft.
    Image* ra = ui.AddRect(strip, "RadioAltimeter", {UiAnchor::BottomLeft, {x0 + dx, 8}, {66, 66}}, kScreen, 6);
    ra->raycastTarget = false;
    Label(ui, &ra->transform(), "Caption", {0, 18}, "RAD ALT", 8);
    RectTransform* raValue = ui.AddNode(&ra->transform(), "Value", {UiAnchor::Center, {}, {66, 30}});
    auto* radalt = ra->gameObject().AddComponent<RadioAltimeterBehavior>();
    // The value is a child object of its own, so it can be hidden while the face, the caption and
    // the behaviour stay active.
    radalt->RadAltObject = &raValue->gameObject();
    radalt->readout = Label(ui, &raValue->transform(), "Readout", {0, -4}, "0", 14);
    // Only the ground layer counts, so the helicopter's own colliders on other layers cannot be
    // taken for the ground.
    radalt->layerMask = 1u << layers::kGround;

    // Fuel: a tape that slides up a window with the share left.
    Image* window = ui.AddRect(strip, "Fuel", {UiAnchor::BottomLeft, {x0 + 2 * dx, 8}, {66, 66}}, kScreen, 6);
    window->raycastTarget = false;
    window->gameObject().AddComponent<RectMask>();
    Label(ui, &window->transform(), "Caption", {0, 24}, "FUEL LB", 8);
    // The pivot is at the top, so the tape's position is that of its upper edge: -25 when empty, 0
    // at half and 25 when full. The mask hides what hangs below the window.
    Image* tape = Rect(ui, &window->transform(), "Tape", {-20, 0}, {10, 50}, Color::white(), {0.5f, 1});
    auto* fuel = tape->gameObject().AddComponent<FuelBehavior>();
    fuel->tapeImage = tape;
    fuel->positionAtZero = -25;
    fuel->positionAtHundred = 25;
    fuel->readout = Label(ui, &window->transform(), "Readout", {8, 0}, "0", 11);
    fuel->remainingTimeYellow = 0.25f;
    fuel->remainingTimeRed = 0.1f;
}

// One pad carries pedals and collective, the other the cyclic. Both are placed above the strip so
// they do not cover the displays.
void TouchControls(UiBuilder& ui, Transform* hud) {
    Joystick* left = ui.AddJoystick(hud, "CollectivePedals", {UiAnchor::BottomLeft, {20, kStrip + 20}, {110, 110}});
    left->horizontalAxis = "Pedals";
    left->verticalAxis = "Collective";
    Joystick* right = ui.AddJoystick(hud, "Cyclic", {UiAnchor::BottomRight, {-130, kStrip + 20}, {110, 110}});
    right->horizontalAxis = "Cyclic X";
    right->verticalAxis = "Cyclic Y";
}

}  // namespace

void BuildHeliSimCockpit(Scene&, Canvas& hud) {
    UiBuilder ui(hud.gameObject().scene());
    Image* strip = ui.AddRect(&hud.transform(), "CockpitDisplays", {UiAnchor::BottomLeft, {0, 0}, {610, kStrip}}, kBezel, 6);
    strip->raycastTarget = false;
    // The pivot in the lower left corner puts the strip flush with the canvas corner.
    strip->rectTransform()->pivot = {0, 0};
    GameObject& mfd = strip->gameObject();
    auto* taws = mfd.AddComponent<TawsImageController>();
    taws->terrainLayers = 1u << layers::kGround;
    // Much coarser than the display: 20 pixels against the 100 canvas units the picture's radius
    // takes on screen.
    taws->radiusInPixels = 20;
    taws->refreshPeriod = 2;
    auto* range = mfd.AddComponent<MfdRangeController>();
    range->taws = taws;
    auto* scheduler = mfd.AddComponent<MfdRendererController>();
    scheduler->refreshRateTarget = 20;

    AttitudeDisplay(ui, &strip->transform());
    NavigationDisplay(ui, &strip->transform(), *taws, *range);
    Instruments(ui, &strip->transform());
    // Hangs on the canvas rather than the strip, as it belongs in the opposite corner of the
    // screen.
    ui.AddButton(&hud.transform(), "SwitchView", {UiAnchor::TopRight, {-10, -46}, {110, 30}}, "VIEW (C)", "SwitchView")
        ->rectTransform()->pivot = {1, 1};
    if (Application::isMobilePlatform()) TouchControls(ui, &hud.transform());
}

}  // namespace isles

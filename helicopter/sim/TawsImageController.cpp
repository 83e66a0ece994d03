/*
 * Paints a terrain picture by casting rays straight down around the helicopter, one pair of
 * mirrored scan lines per frame. Start creates the texture and hooks it to the image; Update then
 * advances the azimuth from 0 towards 90 degrees and starts over. Each line is turned into pixels,
 * each pixel into a ground position, and the terrain height found there into a colour. Older lines
 * stay in the texture until the sweep passes again or Clear blackens it.
 */
#include "helicopter/sim/TawsImageController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "helicopter/sim/HelicopterSetup.h"
#include "helicopter/sim/ObjectIdentifiers.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {
namespace {

// Clamping comes first so that a component above 1 gives 255 instead of wrapping round in eight
// bits.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255)); }

}  // namespace

void TawsImageController::Start() {
    // The radius sizes the texture and is a divisor in UpdatePixel, so it must be at least 1
    // before anything below uses it.
    if (radiusInPixels < 1) {
        Debug::LogWarningf("TawsImageController: radiusInPixels {} is below 1; using 1", radiusInPixels);
        radiusInPixels = 1;
    }
    if (!helicopterRb)
        if (HelicopterSetup* setup = gameObject().scene().FindObjectOfType<HelicopterSetup>())
            helicopterRb = setup->gameObject().GetComponent<Rigidbody>();
    const int r = radiusInPixels;
    generatedImage = std::make_shared<OverlayTexture>();
    generatedImage->id = UiAtlas::AllocateTextureId();
    generatedImage->width = 2 * r;
    generatedImage->height = r;
    generatedImage->linearFilter = filterMode;
    generatedImage->rgba.assign(static_cast<size_t>(2 * r) * r * 4, 0);
    if (!renderTarget)
        if (TawsRenderTarget* marker = gameObject().scene().FindObjectOfType<TawsRenderTarget>(true))
            renderTarget = marker->gameObject().GetComponent<Image>();
    if (renderTarget) {
        renderTarget->sprite = Sprite::FromTexture(generatedImage.get());
        renderTarget->preserveAspect = false;
        // A pivot at the bottom centre matches the helicopter's place in the picture.
        if (auto* rt = renderTarget->gameObject().GetComponent<RectTransform>()) rt->pivot = {0.5f, 0};
    }
    // A period of 2 s gives 45 degrees per second; a zero or negative period falls back to 90. The
    // period is read only here, so a later change to it does not alter the sweep.
    degreesPerSecond = refreshPeriod > 0 ? 90 / refreshPeriod : 90;
    Clear();
    initializationDone = true;
}

// Fills the picture with opaque black. The version is raised after the bytes change, as in
// drawScanLine, to mark the texture as changed.
void TawsImageController::Clear() {
    if (!generatedImage) return;
    for (size_t i = 0; i < generatedImage->rgba.size(); i += 4) {
        generatedImage->rgba[i] = generatedImage->rgba[i + 1] = generatedImage->rgba[i + 2] = 0;
        generatedImage->rgba[i + 3] = 255;
    }
    ++generatedImage->version;
}

// Pixels drawn at the old range would be at the wrong scale, so the picture is wiped and the sweep
// restarts. Before Start has run there is no picture yet, and only the range is stored.
void TawsImageController::changeRange(float iRange) {
    if (initializationDone) {
        Clear();
        azimuthToUpdate = 0;
    }
    visibleRange = iRange;
}

void TawsImageController::disableTaws() {
    isTawsEnabled = false;
    lastAzimuthUpdated = 90;
    azimuthToUpdate = 0;
    Clear();
}

void TawsImageController::Update() {
    if (firstPass) {
        // Nothing is drawn during the first second of game time; after that isEnabledAtStart
        // decides, once, whether the sweep runs.
        if (Time::time() <= 1) return;
        isTawsEnabled = isEnabledAtStart;
        firstPass = false;
    }
    if (!isTawsEnabled) return;
    drawScanLine(azimuthToUpdate);
    lastAzimuthUpdated = azimuthToUpdate;
    azimuthToUpdate += degreesPerSecond * Time::deltaTime();
    if (azimuthToUpdate > 90) azimuthToUpdate = 0;
}

// Here a counts pixels up from the helicopter and b pixels sideways. Stepping along the longer of
// the two leaves no gaps in the line: at 30 degrees, step 10 gives a = 10, b = 6, and at 60
// degrees a = 6, b = 10. At 90 degrees the tangent is of no use, so a is simply 0.
void TawsImageController::drawScanLine(float azimuth) {
    if (!generatedImage) return;
    const int r = radiusInPixels;
    const float t = std::tan(azimuth * Deg2Rad);
    for (int i = 0; i < r; ++i) {
        int a, b;
        if (azimuth < 45) {
            a = i;
            b = static_cast<int>(std::floor(t * i + 0.5f));
        } else if (!Approximately(azimuth, 90)) {
            a = static_cast<int>(std::floor(i / t + 0.5f));
            b = i;
        } else {
            a = 0;
            b = i;
        }
        if (a >= r || b >= r) continue;
        // Cuts the square's corners to a disc with one pixel of slack: for r = 20, a = b = 14
        // (19.8) is drawn and a = b = 15 (21.2) is not.
        if (std::sqrt(static_cast<float>(a * a + b * b)) >= r + 1) continue;
        // On the centre column b is 0, so both calls hit the same pixel and the second one stays.
        UpdatePixel(r + b, a, azimuth);
        UpdatePixel(r - b, a, -azimuth);
    }
    ++generatedImage->version;
}

// Water is tested on the height above sea level, before the helicopter's height is taken off. The
// first boundary reached wins, so the boundaries must descend. From 1000 ft, terrain at 800 ft is
// at -200 and shows lowDensityYellow; terrain more than 1000 ft below is black with the default
// boundaries.
Color TawsImageController::colourFor(float h, float helicopterFeet) const {
    if (std::fabs(h) < 5 && isWaterShownBlue) return waterBlue;
    h -= helicopterFeet;
    if (h >= highDensityRedLowerBoundary) return highDensityRed;
    if (h >= highDensityYellowLowerBoundary) return highDensityYellow;
    if (h >= lowDensityYellowLowerBoundary) return lowDensityYellow;
    if (h >= highDensityGreenLowerBoundary) return highDensityGreen;
    if (h >= lowDensityGreenLowerBoundary) return lowDensityGreen;
    return Color::black();
}

void TawsImageController::UpdatePixel(int x, int y, float azimuth) {
    if (!helicopterRb) return;
    const int r = radiusInPixels;
    const float p = std::sqrt(static_cast<float>((x - r) * (x - r) + y * y));
    // Halfway out at a range of 1 nmi, d is 0.5 * 1852 = 926 m.
    const float d = visibleRange * p / r * kMetresPerNauticalMile;
    const Transform& heli = helicopterRb->transform();
    // The azimuth is added to the yaw, so the top of the picture is always the direction of the
    // nose.
    const float bearing = (heli.eulerAngles().y + azimuth) * Deg2Rad;
    const Vector3 at = heli.position();
    const Vector3 origin{at.x + d * std::sin(bearing), maximumTerrainHeight / kFeetPerMetre, at.z + d * std::cos(bearing)};
    RaycastHit hit;
    // If the ray hits nothing the height stays 0, which counts as sea level and shows blue while
    // isWaterShownBlue is set.
    float h = 0;
    if (Physics::Raycast(origin, Vector3::down(), hit, maximumTerrainHeight + 100, terrainLayers,
                         QueryTriggerInteraction::Ignore))
        h = maximumTerrainHeight - hit.distance * kFeetPerMetre;
    SetPixel(x, y, colourFor(h, at.y * kFeetPerMetre));
}

// Needs generatedImage to exist; drawScanLine checks that before any pixel is written.
void TawsImageController::SetPixel(int x, int y, Color c) {
    const int w = generatedImage->width, hgt = generatedImage->height;
    if (x < 0 || x >= w || y < 0 || y >= hgt) return;
    // The texture's first row is its top; y counts up from the helicopter's row.
    uint8_t* px = &generatedImage->rgba[(static_cast<size_t>(hgt - 1 - y) * w + x) * 4];
    px[0] = Byte(c.r);
    px[1] = Byte(c.g);
    px[2] = Byte(c.b);
    px[3] = 255;
}

// Reads with the same row flip as SetPixel. Positions outside the picture, or a call before the
// texture exists, give the clear colour.
Color TawsImageController::pixel(int x, int y) const {
    const int w = generatedImage ? generatedImage->width : 0, hgt = generatedImage ? generatedImage->height : 0;
    if (x < 0 || x >= w || y < 0 || y >= hgt) return Color::clear();
    const uint8_t* px = &generatedImage->rgba[(static_cast<size_t>(hgt - 1 - y) * w + x) * 4];
    return Color::FromBytes(px[0], px[1], px[2], px[3]);
}

}  // namespace isles::rotorwing

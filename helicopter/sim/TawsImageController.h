#pragma once
/// The terrain-awareness picture: a half-disc texture (2r × r pixels, the helicopter at the
/// bottom centre) swept line by line over ±90 degrees off the nose, each pixel coloured by the
/// terrain height under it relative to the helicopter.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Overlay.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {
class Image;
class Rigidbody;
}  // namespace isles

namespace isles::rotorwing {

class TawsImageController final : public Behaviour {
public:
    /// The image that shows the picture (found through the TawsRenderTarget marker).
    Ref<Image> renderTarget;
    /// The picture, 2r × r.
    std::shared_ptr<OverlayTexture> generatedImage;
    bool isEnabledAtStart = true;
    Color highDensityRed{0.9294f, 0.1176f, 0.1412f};
    Color highDensityYellow{0.949f, 0.4353f, 0.0549f};
    Color lowDensityYellow{0.7216f, 0.702f, 0};
    Color highDensityGreen{0.4039f, 0.6471f, 0.1804f};
    Color lowDensityGreen{0.1294f, 0.2078f, 0.1725f};
    Color waterBlue{0, 0, 0.7412f};
    /// ft relative to the helicopter: the lowest terrain each colour shows.
    float highDensityRedLowerBoundary = 250;
    float highDensityYellowLowerBoundary = 0;
    float lowDensityYellowLowerBoundary = -250;
    float highDensityGreenLowerBoundary = -500;
    float lowDensityGreenLowerBoundary = -1000;
    /// Terrain within 5 ft of sea level shows blue.
    bool isWaterShownBlue = true;
    /// s per 90-degree sweep.
    float refreshPeriod = 2;
    /// r, pixels.
    int radiusInPixels = 20;
    /// Smooth (true) or blocky texture sampling.
    bool filterMode = false;
    /// ft: the highest terrain the rays start above.
    float maximumTerrainHeight = 5000;
    uint32_t terrainLayers = Physics::AllLayers;
    /// Degrees off the nose.
    float lastAzimuthUpdated = 0, azimuthToUpdate = 0;
    float degreesPerSecond = 45;
    /// The helicopter (found in the scene when not set).
    Ref<Rigidbody> helicopterRb;
    /// nmi shown from the centre to the edge.
    float visibleRange = 1;
    bool isTawsEnabled = false;
    bool firstPass = true;
    bool initializationDone = false;

    void changeRange(float iRange);
    void disableTaws();
    void enableTaws() { isTawsEnabled = true; }
    bool isTawsOn() const { return isTawsEnabled; }
    float getAzimuth() const { return azimuthToUpdate; }
    /// The colour of terrain `terrainFeet` above sea level seen from `helicopterFeet`.
    Color colourFor(float terrainFeet, float helicopterFeet) const;
    /// Colours the pixels of the scan line at an azimuth (0..90), both sides, and uploads them.
    void drawScanLine(float azimuth);
    /// RGBA of a pixel, x from the left, y up from the helicopter's row.
    Color pixel(int x, int y) const;

    void Start() override;
    void Update() override;

private:
    void Clear();
    void UpdatePixel(int x, int y, float azimuth);
    void SetPixel(int x, int y, Color c);
};

}  // namespace isles::rotorwing

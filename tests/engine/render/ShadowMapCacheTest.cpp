// When the sun's shadow map is redrawn and how large it is, on a graphics card and on a software
// rasteriser, and where the fitted light projection puts the covered area.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/detail/ShadowMapCache.h"

namespace isles::detail {
namespace {

ShadowMapRequest Request(Vector3 center = {10, 0, 20}) {
    ShadowMapRequest r;
    r.qualityResolution = 2048;
    r.center = center;
    r.radius = 50;
    r.sunDirection = Vector3{0.3f, -0.8f, 0.5f}.normalized();
    return r;
}

// Plans and, when asked, draws; returns whether frame `frame` redrew.
bool Frame(ShadowMapCache& cache, const ShadowMapRequest& r, uint64_t frame) {
    ShadowMapUse use = cache.Plan(r, frame);
    if (use.redraw) cache.Drawn(r, use, frame);
    return use.redraw;
}

TEST(ShadowMapCache, GraphicsCardDrawsTheFullMapEveryFrame) {
    ShadowMapCache cache(ShadowMapSettings::ForDevice(false));
    for (uint64_t f = 1; f <= 4; ++f) {
        ShadowMapUse use = cache.Plan(Request(), f);
        EXPECT_TRUE(use.redraw) << "frame " << f;
        EXPECT_EQ(use.size, 2048);
        EXPECT_FLOAT_EQ(use.filterTexel, 1.f / 2048);
        cache.Drawn(Request(), use, f);
    }
}

TEST(ShadowMapCache, SoftwareMapIsHalfSizeAndServesTwoFramesWhileTheViewStays) {
    ShadowMapCache cache(ShadowMapSettings::ForDevice(true));
    ShadowMapUse first = cache.Plan(Request(), 1);
    EXPECT_TRUE(first.redraw);
    EXPECT_EQ(first.size, 1024);
    EXPECT_FLOAT_EQ(first.filterTexel, 1.f / 2048) << "the filter keeps its width in metres";
    cache.Drawn(Request(), first, 1);

    // A small step of the view keeps the drawn map, with the matrix and centre it was drawn with.
    ShadowMapUse kept = cache.Plan(Request({10.3f, 0, 20}), 2);
    EXPECT_FALSE(kept.redraw);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kept.lightViewProj.m[i], first.lightViewProj.m[i]);
    EXPECT_EQ(kept.center.x, 10.f);
    EXPECT_TRUE(Frame(cache, Request(), 3)) << "the interval is up";
    EXPECT_FALSE(Frame(cache, Request(), 4));
}

TEST(ShadowMapCache, SoftwareMapRedrawsEarlyWhenWhatItCoversChanges) {
    struct Case {
        const char* what;
        ShadowMapRequest next;
    };
    ShadowMapRequest moved = Request({13, 0, 20}), turned = Request(), wider = Request(), capture = Request();
    turned.sunDirection = Vector3{0.32f, -0.8f, 0.5f}.normalized();
    wider.radius = 60;
    capture.capture = true;
    for (const Case& c : {Case{"the view moved 3 m", moved}, Case{"the sun turned", turned}, Case{"the radius grew", wider},
                          Case{"a screenshot", capture}}) {
        ShadowMapCache cache(ShadowMapSettings::ForDevice(true));
        ASSERT_TRUE(Frame(cache, Request(), 1));
        EXPECT_TRUE(cache.Plan(c.next, 2).redraw) << c.what;
    }
}

TEST(ShadowMapCache, ScreenshotDrawsFullSizeAndIsNotReusedByTheNextFrame) {
    ShadowMapCache cache(ShadowMapSettings::ForDevice(true));
    ASSERT_TRUE(Frame(cache, Request(), 1));
    ShadowMapRequest shot = Request();
    shot.capture = true;
    ShadowMapUse use = cache.Plan(shot, 1);
    EXPECT_EQ(use.size, 2048);
    cache.Drawn(shot, use, 1);
    EXPECT_TRUE(cache.Plan(Request(), 2).redraw) << "the screenshot drew over the live map";
}

TEST(ShadowMapCache, FitPutsTheCoveredAreaInsideTheMap) {
    const Vector3 sun = Vector3{0.3f, -0.8f, 0.5f}.normalized();
    const Vector3 center{100, 5, -40};
    Matrix4x4 m = ShadowMapCache::Fit(center, 50, sun, 1024);
    auto ndc = [&](Vector3 p) { return m.MultiplyPoint(p); };
    Vector3 c = ndc(center);
    EXPECT_LT(std::fabs(c.x), 2.f / 1024 + 1e-4f) << "within a texel of the middle";
    EXPECT_LT(std::fabs(c.y), 2.f / 1024 + 1e-4f);
    EXPECT_GT(c.z, -1.f);
    EXPECT_LT(c.z, 1.f);
    // A caster up-sun of the area still lands in the depth range, in front of what it shades.
    Vector3 caster = ndc(center - sun * (ShadowMapCache::kCasterReach * 0.9f));
    EXPECT_GT(caster.z, -1.f);
    EXPECT_LT(caster.z, c.z);
    // The map's edge is one radius sideways of the light's path.
    Vector3 side = Vector3::Cross(sun, Vector3::up()).normalized();
    Vector3 edge = ndc(center + side * 50.f);
    EXPECT_NEAR(std::max(std::fabs(edge.x), std::fabs(edge.y)), 1.f, 0.01f);
}

}  // namespace
}  // namespace isles::detail

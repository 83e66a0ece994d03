// What the screenshots of the scenario runs show, read back from the PNGs the runs wrote: the
// start of the world, an own creative map at its start, and a course's details board.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgba{nullptr, stbi_image_free};

    explicit Picture(const std::string& file) {
        int channels = 0;
        rgba.reset(stbi_load((std::string(ISLES_SCENARIO_OUTPUT) + "/" + file).c_str(), &width, &height, &channels, 4));
    }
    const unsigned char* At(int x, int y) const { return rgba.get() + 4 * (static_cast<size_t>(y) * width + x); }
    /// Share of the pixels in rows [top, bottom) that pass `test`.
    template <typename Test>
    float Share(int top, int bottom, Test test) const {
        size_t hits = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) hits += test(At(x, y));
        return static_cast<float>(hits) / static_cast<float>(static_cast<size_t>(bottom - top) * width);
    }
};

bool Sky(const unsigned char* p) { return p[2] > 200 && p[2] > p[0] + 40 && p[1] > 140; }
// Pavement, kerbs and asphalt: near-neutral greys and whites.
bool Ground(const unsigned char* p) {
    return std::abs(p[0] - p[1]) < 25 && std::abs(p[1] - p[2]) < 30 && p[0] > 60;
}

TEST(WorldScreenshot, ShowsSkyAboveTheTownAndStreetsBelow) {
    Picture shot("start-area.png");
    ASSERT_TRUE(shot.rgba) << "start-area.png is missing or not a PNG: " << stbi_failure_reason();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(shot.Share(0, shot.height / 4, Sky), 0.05f) << "sky shows between the buildings at the top";
    EXPECT_LT(shot.Share(shot.height / 2, shot.height, Sky), 0.01f) << "no sky in the lower half";
    EXPECT_GT(shot.Share(shot.height / 2, shot.height, Ground), 0.4f) << "the lower half is pavement and road";
    std::set<int> colours;
    for (int y = 0; y < shot.height; y += 2)
        for (int x = 0; x < shot.width; x += 2) {
            const unsigned char* p = shot.At(x, y);
            colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | p[2] / 16);
        }
    EXPECT_GT(colours.size(), 60u) << "a drawn scene, not a blank or flat frame";
}

// Pixels of a block of the picture that pass `test`.
template <typename Test>
int Count(const Picture& shot, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(shot.At(x, y)) ? 1 : 0;
    return n;
}

bool Near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(CreativeRunScreenshot, ShowsTheMapsYellowCubeBesideTheRoadAhead) {
    Picture shot("creative-run.png");
    ASSERT_TRUE(shot.rgba) << "creative-run.png is missing or not a PNG: " << stbi_failure_reason();
    // The cube stands right of the road, ahead of the car, between the HUD's columns.
    const int yellow = Count(shot, 860, 280, 1060, 440, [](const unsigned char* p) { return p[0] > 180 && p[1] > 180 && p[2] < 90; });
    EXPECT_GT(yellow, 3000) << "the map's cube is drawn";
}

TEST(DetailsBoardScreenshot, ShowsTheLetteringOnTheBoardsFace) {
    Picture shot("challenge-details-board.png");
    ASSERT_TRUE(shot.rgba) << "challenge-details-board.png is missing or not a PNG: " << stbi_failure_reason();
    // The board left of the player: its dark face, white lettering and the earned tier in gold.
    const int x0 = 340, y0 = 230, x1 = 600, y1 = 390;
    const int face = Count(shot, x0, y0, x1, y1, [](const unsigned char* p) { return Near(p, 28, 36, 54, 14) || Near(p, 44, 56, 82, 14); });
    const int white = Count(shot, x0, y0, x1, y1, [](const unsigned char* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; });
    const int gold = Count(shot, x0, y0, x1, y1, [](const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 90; });
    EXPECT_GT(face, 15000) << "the board's face";
    EXPECT_GT(white, 400) << "the course's name and the times";
    EXPECT_GT(gold, 40) << "the earned tier";
}

}  // namespace

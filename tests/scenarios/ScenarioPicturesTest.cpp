// What the screenshots of the scenario runs show, read back from the PNGs the runs wrote.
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

}  // namespace

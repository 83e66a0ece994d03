// The ghost's data: what the recorder keeps, the file that carries it, the poses played back
// and the split texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"
#include "progression/ghost/GhostFile.h"
#include "progression/ghost/GhostRecorder.h"
#include "progression/ghost/GhostSplit.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

// One physics step, 50 a second. The 0.04 s sample interval used below is two of these steps.
constexpr float kStep = 0.02f;

// A vehicle swerving and climbing: poses no straight line would fit.
GhostSample Swerve(float t) {
    // A pure function of time, so a test can work out the true pose at any t and compare it with
    // what was recorded. The wheel spin turns 900 degrees a second and wraps at 360, which it
    // first does at 0.4 s.
    GhostSample s;
    s.position = {std::sin(t) * 30, 2 + t * 0.7f, t * 25};
    s.rotation = Quaternion::Euler({std::sin(t * 3) * 8, t * 40, std::cos(t * 2) * 5});
    s.wheelSpin = std::fmod(t * 900, 360.f);
    s.steer = std::sin(t * 2) * 25;
    return s;
}

double Degrees(Quaternion a, Quaternion b) {
    // The absolute value is needed because q and -q are the same rotation. Rounding can push the
    // dot product just above 1, where acos gives NaN, hence the cap.
    const double dot = std::min(1.0, std::abs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w));
    return 2 * std::acos(dot) * Rad2Deg;
}

// Compares to within float rounding, so it suits times that fall on a stored sample or are held at
// an end. Interpolated poses need the looser bounds used in the replay test.
void ExpectSamePose(const GhostSample& a, const GhostSample& b, float at) {
    EXPECT_FLOAT_EQ(a.position.x, b.position.x) << "t " << at;
    EXPECT_FLOAT_EQ(a.position.y, b.position.y) << "t " << at;
    EXPECT_FLOAT_EQ(a.position.z, b.position.z) << "t " << at;
    EXPECT_FLOAT_EQ(a.rotation.x, b.rotation.x) << "t " << at;
    EXPECT_FLOAT_EQ(a.rotation.y, b.rotation.y) << "t " << at;
    EXPECT_FLOAT_EQ(a.rotation.z, b.rotation.z) << "t " << at;
    EXPECT_FLOAT_EQ(a.rotation.w, b.rotation.w) << "t " << at;
    EXPECT_FLOAT_EQ(a.wheelSpin, b.wheelSpin) << "t " << at;
    EXPECT_FLOAT_EQ(a.steer, b.steer) << "t " << at;
}

// A course run through the recorder, one Keep per physics step, checkpoints every second.
GhostRun Recorded(float seconds, testing::TestWorld& world) {
    GameObject* car = world.scene().Create("Sports Car");
    GhostRecorder rec;
    // The vehicle kind in the finished run is the name of the object passed here, "Sports Car".
    rec.Begin("challenge-3", *car, 0.04f);
    int step = 1;
    // Time is computed from the step number rather than summed, so rounding does not build up. The
    // small margin keeps the last step in: 10 seconds give 500 steps.
    for (; step * kStep <= seconds + 1e-4f; ++step) {
        const float t = step * kStep;
        rec.Keep(t, Swerve(t));
        // Step 50 is 1 s, step 100 is 2 s and so on, so a run of 10 s holds ten checkpoint times
        // and index 3 is 4 s.
        if (step % 50 == 0) rec.Checkpoint(t);
    }
    return rec.Finish(seconds);
}

class GhostFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/isles-ghosts-XXXXXX";
        dir = mkdtemp(pattern);
        sink = std::make_shared<CaptureSink>();
        Debug::AddSink(sink);
    }
    void TearDown() override {
        Debug::RemoveSink(sink);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::shared_ptr<CaptureSink> sink;
    testing::TestWorld world{kStep};
};

TEST_F(GhostFileTest, ARecordedRunReplaysItsPosesThroughTheFile) {
    const GhostRun run = Recorded(10, world);
    ASSERT_EQ(run.vehicleKind, "Sports Car");
    ASSERT_EQ(run.checkpointTimes.size(), 10u);
    EXPECT_FLOAT_EQ(run.checkpointTimes[3], 4.0f);
    // One sample every second step, from the first step on.
    ASSERT_EQ(run.samples.size(), 250u);
    // The samples are steps 1, 3, 5 up to 499, which makes 250, the last at 9.98 s.
    EXPECT_FLOAT_EQ(run.firstSampleTime, kStep);
    ASSERT_TRUE(GhostFile::Save(dir, run, GhostOwner::Own));
    const auto back = GhostFile::Load(dir, "challenge-3", GhostOwner::Own);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->courseKey, "challenge-3");
    EXPECT_EQ(back->vehicleKind, "Sports Car");
    EXPECT_EQ(back->checkpointTimes, run.checkpointTimes);
    EXPECT_FLOAT_EQ(back->finishTime, 10);
    ASSERT_EQ(back->samples.size(), run.samples.size());
    // Every kept step comes back as it was recorded.
    for (int step = 1; step < 500; step += 2) {
        const float t = step * kStep;
        ExpectSamePose(back->PoseAt(t), Swerve(t), t);
    }
    // Steps between two samples are interpolated: within a few centimetres at 25 m/s.
    for (int step = 2; step < 500; step += 2) {
        const float t = step * kStep;
        const GhostSample p = back->PoseAt(t), truth = Swerve(t);
        // The sideways acceleration of Swerve peaks at 30 m/s², so a straight blend across 0.04 s
        // misses by at most about 30 * 0.04² / 8 = 0.006 m, well inside this bound.
        EXPECT_LT(Vector3::Distance(p.position, truth.position), 0.02f) << t;
        EXPECT_LT(Degrees(p.rotation, truth.rotation), 0.2f) << t;
    }
    // Before the first sample and after the last the ends hold.
    ExpectSamePose(back->PoseAt(-1), run.samples.front(), -1);
    ExpectSamePose(back->PoseAt(99), run.samples.back(), 99);
}

TEST_F(GhostFileTest, AMinuteOfRunStaysUnderSixtyKilobytes) {
    const GhostRun run = Recorded(60, world);
    // A minute at 25 samples a second is 1500 samples of 36 bytes, or 54000 bytes. The limit of
    // 61440 leaves room for the header and the 60 checkpoint times.
    EXPECT_LE(GhostFile::Encode(run).size(), 60u * 1024);
}

TEST_F(GhostFileTest, StepsDroppedUnderLoadKeepTheSampleClock) {
    GhostRecorder rec;
    GameObject* car = world.scene().Create("Car");
    rec.Begin("challenge-1", *car, 0.04f);
    rec.Keep(0.02f, Swerve(0.02f));
    rec.Keep(0.06f, Swerve(0.06f));
    // The engine skipped the steps of a slow frame: 0.10 .. 0.18 never ran.
    rec.Keep(0.22f, Swerve(0.22f));
    const GhostRun run = rec.Finish(0.22f);
    // A sample's time follows from its index, so the gap has to be filled: 0.02, 0.06, 0.10, 0.14,
    // 0.18 and 0.22 make six. With three samples the last pose would play at 0.10 instead of 0.22.
    ASSERT_EQ(run.samples.size(), 6u);
    ExpectSamePose(run.PoseAt(0.22f), Swerve(0.22f), 0.22f);
    EXPECT_FLOAT_EQ(run.LastSampleTime(), 0.22f);
}

// One row of the damage table: a label for the trace, a change made to the bytes of a good file,
// and the status Decode must give for the result.
struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
    GhostReadStatus status;
};

TEST_F(GhostFileTest, DamagedFilesAreIgnoredWithOneLineAndReplacedByTheNextRun) {
    const GhostRun run = Recorded(2, world);
    const std::string good = GhostFile::Encode(run);
    // This run and the one for another course are damaged before encoding, so their checksums
    // match their contents. Decode has to look at the values and the key themselves to refuse
    // them.
    GhostRun nan = run;
    nan.samples[7].position.y = std::numeric_limits<float>::quiet_NaN();
    GhostRun other = run;
    other.courseKey = "challenge-4";
    // Changes one bit and keeps the length, so the size still fits and the checksum is what gives
    // the damage away.
    auto flip = [](size_t at) { return [at](std::string b) { b[at] ^= 0x20; return b; }; };
    // The rows also fix the order of the checks. A changed version byte leaves the checksum stale
    // too, yet WrongVersion is expected, so the version is judged first; in the same way a cut
    // file is Truncated and not BadChecksum.
    const Damage table[] = {
        {"empty", [](std::string) { return std::string(); }, GhostReadStatus::Truncated},
        {"cut in the magic", [](std::string b) { return b.substr(0, 3); }, GhostReadStatus::Truncated},
        {"cut in the header", [](std::string b) { return b.substr(0, 9); }, GhostReadStatus::Truncated},
        {"cut in the samples", [](std::string b) { return b.substr(0, b.size() / 2); }, GhostReadStatus::Truncated},
        {"checksum cut", [](std::string b) { return b.substr(0, b.size() - 1); }, GhostReadStatus::Truncated},
        {"trailing bytes", [](std::string b) { return b + "x"; }, GhostReadStatus::Malformed},
        {"another format", [](std::string b) { return "PNG" + b.substr(3); }, GhostReadStatus::NotAGhost},
        {"version 2", [](std::string b) { b[4] = 2; return b; }, GhostReadStatus::WrongVersion},
        {"a sample changed", flip(good.size() / 2), GhostReadStatus::BadChecksum},
        {"the key changed", flip(14), GhostReadStatus::BadChecksum},
        {"checksum changed", flip(good.size() - 2), GhostReadStatus::BadChecksum},
        {"not a number", [&](std::string) { return GhostFile::Encode(nan); }, GhostReadStatus::Malformed},
        {"another course", [&](std::string) { return GhostFile::Encode(other); }, GhostReadStatus::OtherCourse},
    };
    const std::string path = GhostFile::PathFor(dir, "challenge-3", GhostOwner::Own);
    for (const Damage& d : table) {
        SCOPED_TRACE(d.what);
        const std::string bytes = d.apply(good);
        EXPECT_EQ(GhostFile::Decode(bytes, "challenge-3").status, d.status);
        ASSERT_TRUE(FileIO::WriteFileAtomically(path, bytes));
        // Clearing here limits the counts below to the lines logged by this one Load.
        sink->Clear();
        EXPECT_FALSE(GhostFile::Load(dir, "challenge-3", GhostOwner::Own));
        EXPECT_EQ(sink->Count("Ghost " + path + " ignored: " + std::string(GhostReadStatusText(d.status))), 1);
        EXPECT_EQ(sink->Lines().size(), 1u);
        // Saving over the damaged file shows that it does not block the next run, and leaves a
        // good file before the next row.
        ASSERT_TRUE(GhostFile::Save(dir, run, GhostOwner::Own));
        EXPECT_TRUE(GhostFile::Load(dir, "challenge-3", GhostOwner::Own)) << "the next run replaces it";
    }
    // A missing file is no fault: nothing is logged.
    std::filesystem::remove(path);
    sink->Clear();
    EXPECT_FALSE(GhostFile::Load(dir, "challenge-3", GhostOwner::Own));
    EXPECT_EQ(sink->Lines().size(), 0u);
}

TEST_F(GhostFileTest, ACountLargerThanTheFileIsRefusedBeforeAllocating) {
    GhostRun run = Recorded(1, world);
    std::string bytes = GhostFile::Encode(run);
    // The sample count sits right before the samples; claim four billion of them.
    const size_t count = bytes.size() - 4 - 36 * run.samples.size() - 4;
    for (int i = 0; i < 4; ++i) bytes[count + i] = '\xff';
    // Any refusal passes, since the patch leaves the checksum stale as well.
    EXPECT_NE(GhostFile::Decode(bytes, "challenge-3").status, GhostReadStatus::Ok);
}

TEST_F(GhostFileTest, MapNamesNeverReachThePath) {
    EXPECT_EQ(GhostFile::PathFor("/g", "challenge-12", GhostOwner::Own), "/g/challenge-12.ghost");
    EXPECT_EQ(GhostFile::PathFor("/g", "challenge-12", GhostOwner::Author), "/g/challenge-12.author.ghost");
    for (const char* name : {"../../prefs", "a/b", "..", "My Map", "地图"}) {
        const std::string path = GhostFile::PathFor("/g", GhostKeyForMap(name), GhostOwner::Own);
        SCOPED_TRACE(name);
        // Whatever the name contains, the file must sit directly in the folder, and the path may
        // not hold ".." anywhere.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), "/g");
        EXPECT_EQ(path.find(".."), std::string::npos);
    }
    EXPECT_NE(GhostFile::PathFor("/g", GhostKeyForMap("Map A"), GhostOwner::Own),
              GhostFile::PathFor("/g", GhostKeyForMap("Map B"), GhostOwner::Own));
    // Spaces and tabs are dropped, while letters and digits keep their case.
    EXPECT_EQ(GhostKeyForMap("My  Map\t1"), "map-MyMap1");
}

TEST(GhostSplit, TextAndColourBySign) {
    const struct {
        float delta;
        const char* text;
        bool ahead;
    } cases[] = {{-0.42f, "-0.42", true}, {1.1f, "+1.10", false}, {0, "-0.00", true},
                 {0.004f, "-0.00", true}, {-0.004f, "-0.00", true}, {0.006f, "+0.01", false}, {-12.3f, "-12.30", true}};
    for (const auto& c : cases) {
        const GhostSplit split{c.delta};
        EXPECT_EQ(split.Text(), c.text) << c.delta;
        // Ahead is the greener tint. The sign follows the rounded value: 0.004 s behind rounds to
        // zero and reads as ahead, while 0.006 rounds to 0.01 and reads as behind.
        EXPECT_EQ(split.Tint().g > split.Tint().r, c.ahead) << c.delta;
    }
}

}  // namespace
}  // namespace isles

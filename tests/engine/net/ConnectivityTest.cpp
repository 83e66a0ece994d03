/*
 * Checks how the game decides whether it is online: first from a list of network interfaces, then
 * from the outcome of a ping. The first two tests are pure logic on made-up values. The last two
 * start a real probe and drive it with PollUntil, since its answer arrives only while the caller
 * polls.
 */
#include "engine/core/Debug.h"
#include "engine/net/Connectivity.h"
#include "engine/net/Poll.h"

#include <gtest/gtest.h>

namespace isles::net {
namespace {

TEST(ConnectivityTest, ReachableNeedsAnInterfaceOtherThanLoopback) {
    struct Case {
        const char* name;
        std::vector<NetInterface> interfaces;
        bool reachable;
    };
    // The three flags after each name read as up, loopback and has an address, as the case names
    // show.
    const Case cases[] = {
        {"none", {}, false},
        {"loopback only", {{"lo", true, true, true}}, false},
        {"ethernet up", {{"lo", true, true, true}, {"eth0", true, false, true}}, true},
        {"ethernet down", {{"eth0", false, false, true}}, false},
        {"up without an address", {{"wlan0", true, false, false}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Connectivity::IsNetworkReachable(c.interfaces), c.reachable) << c.name;
}

// Runs each outcome from both earlier states. Only a timeout keeps the earlier state; the other
// outcomes decide by themselves.
TEST(ConnectivityTest, ConnectedFlagFollowsTheOutcome) {
    ProbeResult r;
    for (bool before : {false, true}) {
        r.outcome = PingOutcome::Success;
        EXPECT_TRUE(r.Apply(before));
        r.outcome = PingOutcome::TimedOut;
        EXPECT_EQ(r.Apply(before), before);
        r.outcome = PingOutcome::OtherReply;
        EXPECT_FALSE(r.Apply(before));
        r.outcome = PingOutcome::Failed;
        EXPECT_FALSE(r.Apply(before));
    }
}

TEST(ConnectivityTest, PingsLoopbackWithoutBlockingTheCaller) {
    auto probe = Connectivity::Probe("127.0.0.1");
    EXPECT_FALSE(probe.IsDone());  // the answer only arrives through Poll()
    ASSERT_TRUE(PollUntil([&] { return probe.IsDone(); }, std::chrono::seconds(15)));
    // The task succeeds even when the ping does not, because the ping's own result travels in the
    // value's outcome.
    ASSERT_TRUE(probe.Succeeded());
    const ProbeResult& r = probe.Value();
    EXPECT_EQ(r.address, "127.0.0.1");
    // Skips for this one reason only; a ping that fails for another reason still fails the test.
    if (r.outcome == PingOutcome::Failed && r.detail.starts_with("no ICMP socket"))
        GTEST_SKIP() << "this machine allows neither unprivileged nor raw ICMP sockets: " << r.detail;
    EXPECT_EQ(r.outcome, PingOutcome::Success) << r.detail;
}

TEST(ConnectivityTest, UnresolvableNameFailsAndIsLogged) {
    Debug::SetConsoleFallback(false);
    ScopedLogCapture log;
    // A label over 63 bytes cannot be put in a DNS query, so resolution fails here without any traffic.
    auto probe = Connectivity::Probe(std::string(70, 'x') + ".invalid");
    ASSERT_TRUE(PollUntil([&] { return probe.IsDone(); }, std::chrono::seconds(15)));
    ASSERT_TRUE(probe.Succeeded());
    EXPECT_EQ(probe.Value().address, "");
    EXPECT_EQ(probe.Value().outcome, PingOutcome::Failed);
    // Starts from connected, so a false result shows that the failure cleared the flag.
    EXPECT_FALSE(probe.Value().Apply(true));
    EXPECT_TRUE(log.Contains("Ping failed"));
    Debug::SetConsoleFallback(true);
}

}  // namespace
}  // namespace isles::net

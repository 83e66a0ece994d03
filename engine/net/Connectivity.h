#pragma once
/// The connectivity probe: reachability, name resolution, one echo, never blocking the frame.
#include "engine/net/IcmpEcho.h"
#include "engine/net/Task.h"

#include <string>
#include <vector>

namespace isles::net {

/// One network interface as the probe sees it.
struct NetInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;
};

/// What a probe found.
struct ProbeResult {
    /// The first IPv4 address of the host, "" when it has none.
    std::string address;
    PingOutcome outcome = PingOutcome::Failed;
    std::string detail;
    /// The connected flag after this probe: true on success, unchanged on a time-out, false otherwise.
    bool Apply(bool previous) const {
        if (outcome == PingOutcome::Success) return true;
        if (outcome == PingOutcome::TimedOut) return previous;
        return false;
    }
};

/// Reachability, resolution and echo; the slow steps run on a helper thread and finish through Poll().
class Connectivity {
public:
    /// True when an interface other than loopback is up and has an address.
    static bool IsNetworkReachable();
    /// The same rule over a given list.
    static bool IsNetworkReachable(const std::vector<NetInterface>& interfaces);
    /// The machine's interfaces.
    static std::vector<NetInterface> Interfaces();
    /// The text of a host's first IPv4 address, "" with error set when it has none (blocking).
    static std::string ResolveFirstIPv4(const std::string& host, std::string* error);
    /// Resolves host and pings its first IPv4 address. Always succeeds with a result; dropping it cancels the wait.
    static Task<ProbeResult> Probe(const std::string& host, PingOptions options = {});
};

}  // namespace isles::net

#pragma once
/// One ICMP echo request and the reading of its answer (blocking; run off the main thread).
#include <chrono>
#include <string>

namespace isles::net {

/// How an echo ended.
enum class PingOutcome { Success, TimedOut, OtherReply, Failed };

/// Settings of one echo.
struct PingOptions {
    int payloadBytes = 32;
    int ttl = 64;
    bool dontFragment = true;
    std::chrono::milliseconds timeout{10000};
};

/// The outcome of one echo, with a text for the log.
struct PingReply {
    PingOutcome outcome = PingOutcome::Failed;
    std::string detail;
};

/// Sends one echo through an unprivileged ICMP socket, or a raw one where that is not allowed.
class IcmpEcho {
public:
    /// Pings an IPv4 address; cancelFd (readable when the caller gives up) ends the wait early, -1 for none.
    static PingReply Send(const std::string& ipv4, const PingOptions& options, int cancelFd = -1);
};

}  // namespace isles::net

/*
 * Tells whether a network interface is usable and pings a host without blocking the caller. Probe
 * resolves the name and sends the echo on a detached thread, then posts the result to the main
 * thread queue, where the task is completed. Cancelling raises an event descriptor that is handed
 * to the ping; the name lookup before it does not watch that descriptor.
 */
#include "engine/net/Connectivity.h"

#include "engine/core/Debug.h"
#include "engine/net/MainThreadQueue.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <map>
#include <thread>

namespace isles::net {
namespace {

// Closing the event descriptor is left to whichever side lets go last.
struct CancelSignal {
    // Is -1 when the descriptor cannot be created; Raise then does nothing.
    int fd = eventfd(0, EFD_CLOEXEC);
    ~CancelSignal() {
        if (fd >= 0) close(fd);
    }
    void Raise() const {
        // An eventfd takes 8-byte writes. The descriptor stays readable until it is read, so a
        // signal raised before anyone waits is kept.
        uint64_t one = 1;
        if (fd >= 0) (void)!write(fd, &one, sizeof one);
    }
};

}  // namespace

bool Connectivity::IsNetworkReachable(const std::vector<NetInterface>& interfaces) {
    for (const NetInterface& i : interfaces)
        if (i.up && !i.loopback && i.hasAddress) return true;
    return false;
}

std::vector<NetInterface> Connectivity::Interfaces() {
    // getifaddrs gives an entry per address, so one interface can appear several times. Merging by
    // name turns an IPv4 and an IPv6 entry of eth0 into one result.
    std::map<std::string, NetInterface> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        NetInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = i.up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        // Entries without an address have a null ifa_addr.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            i.hasAddress = true;
    }
    freeifaddrs(list);
    std::vector<NetInterface> out;
    for (auto& [name, i] : byName) out.push_back(i);
    return out;
}

bool Connectivity::IsNetworkReachable() { return IsNetworkReachable(Interfaces()); }

std::string Connectivity::ResolveFirstIPv4(const std::string& host, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the lookup from repeating each address for every type.
    hints.ai_socktype = SOCK_RAW;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        if (error) *error = rc != 0 ? gai_strerror(rc) : "no address";
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

Task<ProbeResult> Connectivity::Probe(const std::string& host, PingOptions options) {
    // Plain names: clang 14 refuses lambda captures of structured bindings.
    auto created = Task<ProbeResult>::Create();
    Task<ProbeResult> task = created.first;
    auto completer = created.second;
    auto signal = std::make_shared<CancelSignal>();
    completer.OnCancel([signal] { signal->Raise(); });
    // The thread can outlive this call, so it captures copies, not references.
    std::thread([host, options, signal, completer]() {
        ProbeResult result;
        std::string error;
        result.address = ResolveFirstIPv4(host, &error);
        if (result.address.empty()) {
            result.outcome = PingOutcome::Failed;
            result.detail = "could not resolve " + host + ": " + error;
        } else {
            PingReply reply = IcmpEcho::Send(result.address, options, signal->fd);
            result.outcome = reply.outcome;
            result.detail = reply.detail;
        }
        MainThreadQueue::Post([completer, result] {
            // A probe that is no longer pending, such as a cancelled one, logs no warning.
            if (result.outcome == PingOutcome::Failed && completer.Pending())
                Debug::LogWarningf("Ping failed: {}", result.detail);
            completer.Succeed(result);
        });
    }).detach();
    return task;
}

}  // namespace isles::net

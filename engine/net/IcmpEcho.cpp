/*
 * Sends one ICMP echo request and waits for the reply, an ICMP error, cancellation or the
 * deadline. Send prefers a datagram ICMP socket and falls back to a raw one, and that choice
 * decides how answers are read. On a datagram socket errors come through the socket's error queue;
 * on a raw one they arrive as ordinary packets, which Classify has to tell apart from other
 * traffic.
 */
#include "engine/net/IcmpEcho.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace isles::net {
namespace {

// Adds the data as big-endian 16-bit words, an odd last byte counting as the high half, folds the
// carries back in and inverts. The bytes 08 00 00 00 12 34 00 01 sum to 0x1A35 and give 0xE5CA.
// The checksum field itself must be zero during the sum.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size & 1) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return htons(static_cast<uint16_t>(~sum));
}

struct Socket {
    int fd = -1;
    bool raw = false;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

PingReply Fail(std::string what) { return {PingOutcome::Failed, std::move(what)}; }

// Classifies one datagram: 1 = our reply, 0 = not ours, -1 = an ICMP error about our request.
int Classify(const uint8_t* data, size_t size, bool raw, uint16_t id, uint16_t seq, std::string& detail) {
    if (raw) {
        // Raw sockets deliver the IP header too. Its length field counts 32-bit words, so 5 means
        // 20 bytes to skip.
        if (size < sizeof(ip)) return 0;
        size_t headerBytes = static_cast<size_t>(reinterpret_cast<const ip*>(data)->ip_hl) * 4;
        if (size < headerBytes + ICMP_MINLEN) return 0;
        data += headerBytes;
        size -= headerBytes;
    }
    if (size < ICMP_MINLEN) return 0;
    const auto* reply = reinterpret_cast<const icmphdr*>(data);
    if (reply->type == ICMP_ECHOREPLY) {
        // On a datagram socket the kernel sets the id itself and delivers only matching replies,
        // so only the sequence is compared there.
        bool ours = ntohs(reply->un.echo.sequence) == seq && (!raw || ntohs(reply->un.echo.id) == id);
        return ours ? 1 : 0;
    }
    if (!raw || reply->type == ICMP_ECHO) return 0;
    // An error quotes our request's IP header and the first 8 bytes of our echo.
    size_t quoted = ICMP_MINLEN;
    // With plain 20-byte headers an error needs 8 + 20 + 8 = 36 bytes after the outer IP header
    // before the quoted echo can be read.
    if (size < quoted + sizeof(ip)) return 0;
    size_t innerHeader = static_cast<size_t>(reinterpret_cast<const ip*>(data + quoted)->ip_hl) * 4;
    if (size < quoted + innerHeader + ICMP_MINLEN) return 0;
    const auto* echo = reinterpret_cast<const icmphdr*>(data + quoted + innerHeader);
    // A raw socket also sees errors about other programs' pings, so both id and sequence must
    // match.
    if (echo->type != ICMP_ECHO || ntohs(echo->un.echo.id) != id || ntohs(echo->un.echo.sequence) != seq) return 0;
    detail = fmt::format("ICMP type {} code {}", reply->type, reply->code);
    return -1;
}

}  // namespace

PingReply IcmpEcho::Send(const std::string& ipv4, const PingOptions& options, int cancelFd) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, ipv4.c_str(), &target.sin_addr) != 1) return Fail("not an IPv4 address: " + ipv4);

    Socket sock;
    sock.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (sock.fd < 0) {
        // Saved because the second socket call overwrites errno, and the message reports both
        // reasons.
        int dgramErr = errno;
        sock.fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        sock.raw = true;
        if (sock.fd < 0)
            return Fail(fmt::format("no ICMP socket (unprivileged: {}; raw: {})", std::strerror(dgramErr),
                                    std::strerror(errno)));
    }
    int ttl = options.ttl;
    setsockopt(sock.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    // With fragmentation forbidden, a payload too big for the path fails or draws an ICMP error
    // instead of being split.
    int pmtu = options.dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    setsockopt(sock.fd, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);
    int on = 1;
    if (!sock.raw) setsockopt(sock.fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);

    const uint16_t id = static_cast<uint16_t>(getpid() ^ reinterpret_cast<uintptr_t>(&sock));
    const uint16_t seq = 1;
    // A negative payload size counts as zero; 32 gives a 40-byte packet. The zero fill also leaves
    // the checksum field clear for the sum below.
    std::vector<uint8_t> packet(ICMP_MINLEN + static_cast<size_t>(std::max(0, options.payloadBytes)));
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    header->un.echo.id = htons(id);
    header->un.echo.sequence = htons(seq);
    for (size_t i = ICMP_MINLEN; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>('a' + i % 23);
    header->checksum = Checksum(packet.data(), packet.size());
    if (sendto(sock.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return Fail(fmt::format("send failed: {}", std::strerror(errno)));

    auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::vector<uint8_t> buffer(2048);
    while (true) {
        // The deadline is fixed once and the rest recomputed on each pass, so unrelated packets
        // and interrupted waits cannot extend it. Less than a whole millisecond left counts as
        // timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {PingOutcome::TimedOut, "no reply within the timeout"};
        pollfd fds[2] = {{sock.fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        int ready = poll(fds, cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Fail(fmt::format("wait failed: {}", std::strerror(errno)));
        // Checked before the socket, so cancellation wins when a reply is ready too.
        if (cancelFd >= 0 && (fds[1].revents & POLLIN)) return Fail("cancelled");
        if (ready == 0) continue;
        if (fds[0].revents & POLLERR) {
            char control[512];
            msghdr msg{};
            iovec iov{buffer.data(), buffer.size()};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            if (recvmsg(sock.fd, &msg, MSG_ERRQUEUE) >= 0) {
                for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                    if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
                    const auto* err = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
                    // An ICMP origin means some host answered with an error, which counts as
                    // another reply; other origins, such as a local error, count as failure.
                    if (err->ee_origin == SO_EE_ORIGIN_ICMP)
                        return {PingOutcome::OtherReply,
                                fmt::format("ICMP type {} code {}", err->ee_type, err->ee_code)};
                    return Fail(fmt::format("network error: {}", std::strerror(static_cast<int>(err->ee_errno))));
                }
            }
            continue;
        }
        ssize_t got = recv(sock.fd, buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Fail(fmt::format("receive failed: {}", std::strerror(errno)));
        }
        std::string detail;
        int verdict = Classify(buffer.data(), static_cast<size_t>(got), sock.raw, id, seq, detail);
        if (verdict == 1) return {PingOutcome::Success, "reply received"};
        if (verdict == -1) return {PingOutcome::OtherReply, detail};
    }
}

}  // namespace isles::net

/*
 * Splits a URL with libcurl's URL parser, then either judges it by scheme and host or rebuilds it
 * without query, fragment and credentials. Check and Redact both begin with Parse and give up when
 * it reports failure; Check consults IsLoopbackHost only for http. No state is kept between calls.
 */
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace isles::net {
namespace {

struct UrlParts {
    std::string scheme, host, port, path;
    bool ok = false;
};

UrlParts Parse(const std::string& url) {
    UrlParts parts;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return parts;
    auto get = [&](CURLUPart part, std::string& out) {
        char* text = nullptr;
        // A part the URL lacks makes the call fail and leaves its string empty; Redact relies on
        // this to omit the port.
        if (curl_url_get(handle.get(), part, &text, 0) == CURLUE_OK && text) out = text;
        curl_free(text);
    };
    get(CURLUPART_SCHEME, parts.scheme);
    get(CURLUPART_HOST, parts.host);
    get(CURLUPART_PORT, parts.port);
    get(CURLUPART_PATH, parts.path);
    parts.ok = !parts.host.empty();
    return parts;
}

}  // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    // inet_pton rejects brackets, so "[::1]" must become "::1" first.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::optional<std::string> UrlPolicy::Check(const std::string& url) {
    UrlParts parts = Parse(url);
    if (!parts.ok) return "malformed address";
    if (parts.scheme == "https") return std::nullopt;
    if (parts.scheme == "http") {
        if (IsLoopbackHost(parts.host)) return std::nullopt;
        return "plain http is only allowed to this machine; use https";
    }
    return "unsupported scheme \"" + parts.scheme + "\"";
}

std::string UrlPolicy::Redact(const std::string& url) {
    UrlParts parts = Parse(url);
    if (!parts.ok) return "(malformed address)";
    std::string out = parts.scheme + "://" + parts.host;
    if (!parts.port.empty()) out += ":" + parts.port;
    return out + parts.path;
}

}  // namespace isles::net

#pragma once
/// Which addresses the game may talk to, and how.
#include <optional>
#include <string>
#include <string_view>

namespace isles::net {

/// Rules on request addresses: https anywhere, plain http only to this machine.
class UrlPolicy {
public:
    /// True for localhost, 127.0.0.0/8 and ::1 (brackets allowed).
    static bool IsLoopbackHost(std::string_view host);
    /// Nullopt when the address may be used; otherwise why not.
    static std::optional<std::string> Check(const std::string& url);
    /// The address without its query and credentials, safe to log (queries carry tokens and keys).
    static std::string Redact(const std::string& url);
};

}  // namespace isles::net

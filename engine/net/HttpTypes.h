#pragma once
/// Plain data of one HTTP exchange.
#include "engine/net/Task.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace isles::net {

/// One name/value pair of a form post or a header list, kept in the order given.
struct NameValue {
    std::string name;
    std::string value;
};

/// What to send.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<NameValue> headers;
    std::string body;
    /// Zero takes the client's default.
    std::chrono::milliseconds timeout{0};
};

/// What came back; any status counts as an answer, only transport failures fail the task.
struct HttpResponse {
    long status = 0;
    std::string body;
    std::vector<NameValue> headers;
    /// The first header of that name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
    /// True for a 2xx status.
    bool IsSuccess() const { return status >= 200 && status < 300; }
};

/// A pending or finished HTTP exchange.
using HttpTask = Task<HttpResponse>;

}  // namespace isles::net

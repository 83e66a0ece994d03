#pragma once
/// Asynchronous HTTP with a cookie jar per client, pumped by net::Poll().
#include "engine/net/HttpTypes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace isles::net {

/// Starts requests; each returns a task that Poll() finishes. Dropping the last handle of a task cancels it.
class HttpClient {
public:
    /// Client-wide settings.
    struct Options {
        /// Extra trusted certificates (PEM); empty trusts the system store only.
        std::string caFile;
        /// Timeout of a request that sets none.
        std::chrono::milliseconds timeout{30000};
        /// Longer answers fail the request.
        std::size_t maxResponseBytes = 16u << 20;
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request. Addresses the policy refuses fail at once (finished task, no traffic).
    HttpTask Send(const HttpRequest& request);
    /// Starts a request and runs onDone when it finishes (not when cancelled); keep the task to keep it running.
    HttpTask Send(const HttpRequest& request, std::function<void(const HttpTask&)> onDone);
    /// A GET.
    HttpTask Get(const std::string& url);
    /// A form post (application/x-www-form-urlencoded), fields in the order given.
    HttpTask PostForm(const std::string& url, const std::vector<NameValue>& fields);
    /// A request with a JSON body (POST, PUT, PATCH).
    HttpTask SendJson(const std::string& method, const std::string& url, std::string json);

    /// Forgets every cookie of this client.
    void ClearCookies();
    /// Percent-encodes fields as a form body, in order.
    static std::string EncodeForm(const std::vector<NameValue>& fields);
    /// Percent-encodes one query or form value.
    static std::string Escape(const std::string& text);

    /// Same as net::Poll().
    static void PollAll();
    /// Requests in flight across every client.
    static std::size_t ActiveCount();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace isles::net

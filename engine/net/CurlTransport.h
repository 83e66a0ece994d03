#pragma once
/// The process-wide libcurl multi handle behind every HttpClient (engine/net internal).
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <unordered_map>

namespace isles::net {

class CurlTransfer;

/// Owns the multi handle; transfers add and remove themselves.
class CurlTransport {
public:
    /// The one transport of the process (never destroyed, so late transfers stay safe at exit).
    static CurlTransport& Instance();
    /// Starts a transfer; false when libcurl refused it.
    bool Add(CurlTransfer* transfer);
    /// Stops a transfer if it is running.
    void Remove(CurlTransfer* transfer);
    /// Advances transfers and completes the finished ones.
    void Perform();
    /// Waits up to timeout for socket activity.
    void Wait(std::chrono::milliseconds timeout);
    /// Number of running transfers.
    std::size_t ActiveCount() const { return transfers_.size(); }

private:
    CurlTransport();
    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, CurlTransfer*> transfers_;
};

}  // namespace isles::net

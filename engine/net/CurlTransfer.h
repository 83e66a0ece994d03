#pragma once
/// One libcurl easy transfer tied to the task that waits for it (engine/net internal).
#include "engine/net/HttpTypes.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace isles::net {

/// An easy handle with its buffers; removing it from the transport cancels it.
class CurlTransfer {
public:
    /// Builds the handle for a request; the share handle carries the client's cookie jar.
    CurlTransfer(const HttpRequest& request, std::shared_ptr<CURLSH> share, const std::string& caFile,
                 std::size_t maxResponseBytes, std::chrono::milliseconds timeout, TaskCompleter<HttpResponse> completer);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    /// The easy handle.
    CURL* Easy() const { return easy_; }
    /// Delivers the outcome of a finished transfer.
    void Finish(CURLcode code);
    /// True while the transport runs it.
    bool running = false;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::shared_ptr<CURLSH> share_;
    std::string requestBody_;
    std::string safeUrl_;
    std::size_t maxResponseBytes_;
    bool tooLarge_ = false;
    HttpResponse response_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    TaskCompleter<HttpResponse> completer_;
};

}  // namespace isles::net

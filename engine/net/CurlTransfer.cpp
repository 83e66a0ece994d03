/*
 * Turns one HttpRequest into a configured easy handle, collects the answer and reports it to the
 * waiting task. The constructor only prepares the handle; traffic starts once CurlTransport has
 * added it and performs. While it runs, libcurl calls OnHeader and OnBody, which fill response_.
 * Finish then fails the task or moves response_ out to it, so it is good for one call.
 */
#include "engine/net/CurlTransfer.h"

#include "engine/core/Debug.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/UrlPolicy.h"

#include <algorithm>

namespace isles::net {

CurlTransfer::CurlTransfer(const HttpRequest& request, std::shared_ptr<CURLSH> share, const std::string& caFile,
                           std::size_t maxResponseBytes, std::chrono::milliseconds timeout,
                           TaskCompleter<HttpResponse> completer)
    : share_(std::move(share)),
      requestBody_(request.body),
      safeUrl_(UrlPolicy::Redact(request.url)),
      maxResponseBytes_(maxResponseBytes),
      completer_(std::move(completer)) {
    easy_ = curl_easy_init();
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could leave the address policy
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_TCP_NODELAY, 1L);
    // gzip only: offered brotli, the backend's HTTP library compresses at its slowest setting
    // (a 4.5 MB answer took 9 s to serve).
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "isles");
    // share_ is a member, so the cookie jar outlives this handle even when the client has switched
    // to a new one.
    curl_easy_setopt(easy_, CURLOPT_SHARE, share_.get());
    curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "");  // turns the in-memory cookie engine on
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    // libcurl keeps this raw pointer, and the one to errorBuffer_, so the object must stay at one
    // address while the handle exists.
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);

    std::string host;
    if (CURLU* u = curl_url()) {
        char* text = nullptr;
        if (curl_url_set(u, CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &text, 0) == CURLUE_OK && text)
            host = text;
        curl_free(text);
        curl_url_cleanup(u);
    }
    // An empty proxy string also overrides the proxy environment variables, so loopback hosts are
    // reached directly.
    if (UrlPolicy::IsLoopbackHost(host)) curl_easy_setopt(easy_, CURLOPT_PROXY, "");

    for (const NameValue& h : request.headers) headers_ = curl_slist_append(headers_, (h.name + ": " + h.value).c_str());
    // A header name with no value removes the header libcurl would add itself; larger bodies then
    // go out without waiting for a 100 Continue.
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);

    if (request.method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl does not copy this data, hence the member copy of the body. The explicit size
        // lets the body contain zero bytes.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        // This changes only the verb: a PUT still sends its body through the POST setup above.
        if (request.method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
}

CurlTransfer::~CurlTransfer() {
    // The handle must leave the multi handle before it is freed, and the header list must outlast
    // the handle that points to it.
    CurlTransport::Instance().Remove(this);
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    // libcurl passes decoded data, so the limit counts decompressed bytes. With a limit of 100 and
    // 90 stored, a chunk of 10 fits and one of 11 aborts.
    if (t->response_.body.size() + n > t->maxResponseBytes_) {
        t->tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    t->response_.body.append(data, n);
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t->response_.headers.clear();  // a new response (after a 100 Continue) starts over
        return n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
        return std::string(s);
    };
    t->response_.headers.push_back({trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
    return n;
}

// The task's resources own this transfer and are released on completion, which destroys this
// object. No member may be touched after a completer call.
void CurlTransfer::Finish(CURLcode code) {
    // Tested first because the abort from OnBody arrives here as an ordinary write error.
    if (tooLarge_) {
        Debug::LogWarningf("HTTP answer from {} exceeded {} bytes", safeUrl_, maxResponseBytes_);
        completer_.Fail({"answer too large", static_cast<int>(code)});
        return;
    }
    if (code != CURLE_OK) {
        std::string text = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
        Debug::LogWarningf("HTTP request to {} failed: {}", safeUrl_, text);
        completer_.Fail({text, static_cast<int>(code)});
        return;
    }
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response_.status);
    completer_.Succeed(std::move(response_));
}

}  // namespace isles::net

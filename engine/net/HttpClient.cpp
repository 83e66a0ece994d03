/*
 * Checks a request against the address policy, wraps it in a CurlTransfer and starts that on the
 * shared transport. The convenience calls build an HttpRequest and go through the same Send. The
 * task state owns the transfer while the completer refers back weakly, so dropping the last task
 * handle destroys the transfer and stops it.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Debug.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Poll.h"
#include "engine/net/UrlPolicy.h"

#include <cctype>

namespace isles::net {

std::string HttpResponse::Header(std::string_view name) const {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const NameValue& h : headers)
        if (same(h.name, name)) return h.value;
    return {};
}

struct HttpClient::Impl {
    Options options;
    std::shared_ptr<CURLSH> share;
};

namespace {
// The deleter frees the share once its last holder lets go, be it the client or a transfer started
// with it.
std::shared_ptr<CURLSH> MakeShare() {
    CurlTransport::Instance();  // global init before any other curl call
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    return std::shared_ptr<CURLSH>(share, &curl_share_cleanup);
}
}  // namespace

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->share = MakeShare();
}

HttpClient::~HttpClient() = default;

HttpTask HttpClient::Send(const HttpRequest& request) {
    if (auto refusal = UrlPolicy::Check(request.url)) {
        Debug::LogWarningf("HTTP request to {} refused: {}", UrlPolicy::Redact(request.url), *refusal);
        return HttpTask::FromError({*refusal, 0});
    }
    auto [task, completer] = HttpTask::Create();
    // A zero or negative request timeout falls back to the client's: 5000 ms is kept, 0 becomes
    // 30000 ms under the default options.
    auto timeout = request.timeout.count() > 0 ? request.timeout : impl_->options.timeout;
    auto transfer = std::make_shared<CurlTransfer>(request, impl_->share, impl_->options.caFile,
                                                   impl_->options.maxResponseBytes, timeout, completer);
    if (!CurlTransport::Instance().Add(transfer.get())) return HttpTask::FromError({"could not start the request", 0});
    // Without this the local pointer would be the only owner, and returning would destroy the
    // transfer just started.
    completer.KeepAlive(transfer);
    return task;
}

HttpTask HttpClient::Send(const HttpRequest& request, std::function<void(const HttpTask&)> onDone) {
    HttpTask task = Send(request);
    // A refused request is already finished here, so onDone runs before this call returns;
    // otherwise it runs during a later poll.
    task.OnComplete(std::move(onDone));
    return task;
}

HttpTask HttpClient::Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return Send(r);
}

HttpTask HttpClient::PostForm(const std::string& url, const std::vector<NameValue>& fields) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    r.body = EncodeForm(fields);
    return Send(r);
}

HttpTask HttpClient::SendJson(const std::string& method, const std::string& url, std::string json) {
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.headers.push_back({"Content-Type", "application/json"});
    r.body = std::move(json);
    return Send(r);
}

// Transfers under way keep the old share, so cookies they receive never reach requests started
// after this.
void HttpClient::ClearCookies() { impl_->share = MakeShare(); }

std::string HttpClient::Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Works byte by byte: a space (0x20) becomes "%20", not "+", and a two-byte UTF-8
        // character becomes two escapes, such as "%C3%A9".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::EncodeForm(const std::vector<NameValue>& fields) {
    std::string out;
    for (const NameValue& f : fields) {
        // Fields a=1 and b="x y" give "a=1&b=x%20y". Even a field with an empty name leaves "="
        // behind, so the next one still gets its separator.
        if (!out.empty()) out += '&';
        out += Escape(f.name) + '=' + Escape(f.value);
    }
    return out;
}

void HttpClient::PollAll() { Poll(); }

std::size_t HttpClient::ActiveCount() { return CurlTransport::Instance().ActiveCount(); }

}  // namespace isles::net

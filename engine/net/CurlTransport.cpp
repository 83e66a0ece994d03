/*
 * Runs the transfers of every client on one multi handle. Add enters a transfer in the map,
 * Perform drives them all and uses the map to get from a finished easy handle back to its
 * transfer, and Remove takes one out. There is no lock, so calls must not overlap.
 */
#include "engine/net/CurlTransport.h"

#include "engine/net/CurlTransfer.h"

#include <vector>

namespace isles::net {

CurlTransport& CurlTransport::Instance() {
    static CurlTransport* transport = new CurlTransport();
    return *transport;
}

CurlTransport::CurlTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

bool CurlTransport::Add(CurlTransfer* transfer) {
    if (curl_multi_add_handle(multi_, transfer->Easy()) != CURLM_OK) return false;
    transfers_[transfer->Easy()] = transfer;
    transfer->running = true;
    return true;
}

void CurlTransport::Remove(CurlTransfer* transfer) {
    // Makes a second call harmless: Perform removes a finished transfer, then its destructor asks
    // again.
    if (!transfer->running) return;
    curl_multi_remove_handle(multi_, transfer->Easy());
    transfers_.erase(transfer->Easy());
    transfer->running = false;
}

void CurlTransport::Perform() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Collect first: finishing runs callbacks, which may start or cancel other transfers.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto [easy, code] : finished) {
        auto it = transfers_.find(easy);
        // A callback run earlier in this loop may have cancelled this transfer.
        if (it == transfers_.end()) continue;
        CurlTransfer* transfer = it->second;
        // Must precede Finish, which can destroy the transfer.
        Remove(transfer);
        transfer->Finish(code);
    }
}

void CurlTransport::Wait(std::chrono::milliseconds timeout) {
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

}  // namespace isles::net

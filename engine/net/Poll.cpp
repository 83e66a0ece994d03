/*
 * Pumps transfers first and then closures queued by helper threads, once per Poll or repeatedly up
 * to a deadline.
 */
#include "engine/net/Poll.h"

#include "engine/net/CurlTransport.h"
#include "engine/net/MainThreadQueue.h"

#include <thread>

namespace isles::net {

void Poll() {
    CurlTransport::Instance().Perform();
    MainThreadQueue::Drain();
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        Poll();
        if (done()) return true;
        // Checked after polling and done(), so even a zero timeout gets one full pass.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (CurlTransport::Instance().ActiveCount() > 0)
            CurlTransport::Instance().Wait(std::chrono::milliseconds(5));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace isles::net

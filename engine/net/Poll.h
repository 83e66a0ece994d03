#pragma once
/// The per-frame pump of every asynchronous network task.
#include <chrono>
#include <functional>

namespace isles::net {

/// Advances every transfer and delivers finished results; call once per frame on the main thread. Never blocks.
void Poll();

/// Polls (sleeping briefly on the sockets between polls) until done() is true or the time runs out; for tools and tests.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace isles::net

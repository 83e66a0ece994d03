/*
 * Turns the first stop signal into a flag for others to poll.
 */
#include "app/StopSignals.h"

#include <signal.h>
#include <unistd.h>

namespace isles {
namespace {

volatile sig_atomic_t requested = 0;

void OnStop(int signal) {
    // _exit may be called inside a handler, unlike exit; SIGINT (2) gives status 130.
    if (requested) _exit(128 + signal);
    requested = 1;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::Requested() { return requested != 0; }

}  // namespace isles

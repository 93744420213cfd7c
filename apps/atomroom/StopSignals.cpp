/*
 * The handler does nothing but set an atomic flag, which the frame loops poll, so cleanup runs in
 * normal code rather than inside the handler.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace AtomRoom {

namespace {
std::atomic<bool> stopRequested{false};
// An atomic built on a lock could deadlock if the signal interrupted its holder.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnStopSignal(int) {
    stopRequested.store(true);
}
} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() {
    return stopRequested.load();
}

} // namespace AtomRoom

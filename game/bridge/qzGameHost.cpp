// The host-application slot: the one installed host, read from any thread.
#include "game/bridge/qzGameHost.h"

#include <atomic>

namespace {
// Read by host threads too (the desktop host's video thread goes through the bridge).
std::atomic<qzGameHost*> g_host{nullptr};
}  // namespace

qzGameHost* qzGameHost::getInstance() {
    return g_host.load(std::memory_order_acquire);
}

void qzGameHost::setInstance(qzGameHost* host) {
    g_host.store(host, std::memory_order_release);
}

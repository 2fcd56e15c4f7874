// The clock's wall time and the fixed time tests set in its place.
#include "engine/base/Clock.h"

#include <atomic>
#include <ctime>

namespace pw {
namespace {
std::atomic<bool> gFixed{false};
std::atomic<int64_t> gFixedValue{0};
}  // namespace

int64_t Clock::now() {
    if (gFixed.load()) return gFixedValue.load();
    return static_cast<int64_t>(std::time(nullptr));
}

void Clock::setFixed(std::optional<int64_t> seconds) {
    if (seconds) {
        gFixedValue.store(*seconds);
        gFixed.store(true);
    } else {
        gFixed.store(false);
    }
}

void Clock::advance(int64_t seconds) {
    gFixedValue.fetch_add(seconds);
}

}  // namespace pw

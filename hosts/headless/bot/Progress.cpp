// Drawing the progress bar on a terminal.

#include "hosts/headless/bot/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace pipwick::bot {

namespace {
// Draws a one-line bar on stderr by rewriting the same terminal line. The constructor decides once
// whether drawing is enabled, and drawn_ records whether there is a line for clear to erase.
constexpr int kWidth = 24;
constexpr auto kInterval = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(std::string label, bool quiet)
    : label_(std::move(label)), enabled_(!quiet && ::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    clear();
}

void ProgressBar::show(double fraction, const std::string& text, double secondsLeft) {
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    // The first draw and a finished bar pass the throttle.
    if (drawn_ && now - last_ < kInterval && fraction < 1) return;
    last_ = now;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Adding 0.5 rounds to the nearest cell: 0.99 * 24 + 0.5 is 24.26, so 24. The clamp keeps
    // kWidth - filled from going negative.
    int filled = static_cast<int>(fraction * kWidth + 0.5);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '-');
    std::fprintf(stderr, "\r\033[K%s [%s] %s, %.0f s left", label_.c_str(), bar.c_str(),
                 text.c_str(), std::max(0.0, secondsLeft));
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace pipwick::bot

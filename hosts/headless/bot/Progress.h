#pragma once
// The progress bar of solve and rate: one line on stderr, redrawn in place, shown only when
// stderr is a terminal and the run is not quiet.

#include <chrono>
#include <string>

namespace pipwick::bot {

class ProgressBar {
public:
    ProgressBar(std::string label, bool quiet);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    bool shown() const { return enabled_; }
    /// Redraws the bar at `fraction` done (0..1) with `text` and the time left (at most ten
    /// times a second).
    void show(double fraction, const std::string& text, double secondsLeft);
    /// Removes the bar from the terminal.
    void clear();

private:
    std::string label_;
    bool enabled_ = false;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace pipwick::bot

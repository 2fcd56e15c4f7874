#pragma once
// The runtime's log. Messages go to a sink (stderr by default); tests install their own sink
// to read what was logged.

#include <functional>
#include <string>

namespace pw {

enum class LogPriority { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;

/// printf-style progress message with the runtime's own tag ("pipwick"), at Info priority.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The same at Warn priority: something is missing or broken and the runtime carries on.
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style message with a priority and tag (the platform log).
void logTagged(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// The lowest priority the default sink (and the hosts' sinks) show. Starts at Warn, or at
/// what the environment variable PIPWICK_LOG names ("debug", "info", "warn", "error").
LogPriority logThreshold();
void setLogThreshold(LogPriority lowest);
/// Whether a message of `priority` is shown on the terminal.
inline bool logShown(LogPriority priority) {
    return static_cast<int>(priority) >= static_cast<int>(logThreshold());
}

/// Replaces the sink; an empty function restores the default (stderr). Returns the old one.
LogSink setLogSink(LogSink sink);

}  // namespace pw

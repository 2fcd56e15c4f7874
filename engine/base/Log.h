#pragma once
// The runtime's log. Messages go to a sink (stderr by default); tests install their own sink
// to read what was logged.

#include <functional>
#include <string>

namespace pw {

enum class LogPriority { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;

/// printf-style progress message with the runtime's own tag ("pipwick").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style message with a priority and tag (the platform log).
void logTagged(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// Replaces the sink; an empty function restores the default (stderr). Returns the old one.
LogSink setLogSink(LogSink sink);

}  // namespace pw

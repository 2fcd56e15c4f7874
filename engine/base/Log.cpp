/*
 * Formats printf-style messages and hands them to one process-wide output. The public functions
 * turn their arguments into text first, then pass it to emit, which takes a mutex shared with
 * setLogSink. An installed sink receives every message whatever its priority; the threshold
 * filters only the stderr fallback. Sink, mutex and threshold are function-local statics created
 * on first use, so logging works during static initialisation too.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace pw {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Runs once, when the threshold is first needed. Unset, unknown or differently cased values, such
// as "DEBUG", give Warn.
LogPriority thresholdFromEnvironment() {
    const char* env = std::getenv("PIPWICK_LOG");
    if (!env) return LogPriority::Warn;
    if (std::strcmp(env, "debug") == 0) return LogPriority::Debug;
    if (std::strcmp(env, "info") == 0) return LogPriority::Info;
    if (std::strcmp(env, "error") == 0) return LogPriority::Error;
    return LogPriority::Warn;
}

std::atomic<int>& threshold() {
    static std::atomic<int> value(static_cast<int>(thresholdFromEnvironment()));
    return value;
}

const char* priorityName(LogPriority p) {
    switch (p) {
        case LogPriority::Debug:
            return "D";
        case LogPriority::Info:
            return "I";
        case LogPriority::Warn:
            return "W";
        case LogPriority::Error:
            return "E";
    }
    return "?";
}

std::string formatV(const char* format, va_list args) {
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the second pass.
    // For "%d" with 42, n is 2 and the buffer 3 bytes, the last for the terminator.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

// The mutex is not recursive and stays locked while the sink runs, so a sink must not log or call
// setLogSink itself.
void emit(LogPriority priority, const char* tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(priority, tag, text);
    } else if (logShown(priority)) {
        std::fprintf(stderr, "%s/%s: %s\n", priorityName(priority), tag, text.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    emit(LogPriority::Info, "pipwick", text);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    emit(LogPriority::Warn, "pipwick", text);
}

LogPriority logThreshold() {
    return static_cast<LogPriority>(threshold().load());
}

void setLogThreshold(LogPriority lowest) {
    threshold().store(static_cast<int>(lowest));
}

void logTagged(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    emit(priority, tag, text);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

}  // namespace pw

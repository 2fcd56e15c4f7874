// The outgoing host calls, each logged and answered 0 (taken) or -1 (no host).
#include "game/bridge/qzGameHostCalls.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "game/bridge/qzGameHost.h"

// Builds the text or code for a host call, logs it and passes it to the host installed at that
// moment; an absent host or missing method ends in methodMissing. Banner, native-ad and removal
// commands share sendCommand. A statistics event goes through layoutOf, jsonText and
// formatStatistics in turn. The text pointers passed along belong to buffers in the calling
// function, which must live until the host call returns.
const char* const kQzGameJavaTag = "qzGameJava";
const char* const kQzGameSocialPage = PIPWICK_SOCIAL_PAGE_URL;

namespace {

#define QZ_LOG(...) pw::logTagged(pw::LogPriority::Debug, kQzGameJavaTag, __VA_ARGS__)

int methodMissing() {
    QZ_LOG("can not get static function");
    return -1;
}

// A message formatted on the stack when it fits 128 bytes (every message the game sends
// does), else in a larger heap buffer: a message is never cut short.
class Message {
public:
    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // The result points into this object and holds until the next format call or the object's end.
    // The attribute counts the implicit this as argument 1, hence 2 and 3.
    const char* format(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, fmt);
        va_list again;
        // The first vsnprintf uses up args, so a second pass over the same values needs its own
        // copy.
        va_copy(again, args);
        int n = std::vsnprintf(small_, sizeof small_, fmt, args);
        va_end(args);
        const char* text = small_;
        if (n < 0) {
            // A negative count is a formatting error; the result is then an empty string.
            small_[0] = '\0';
        } else if (static_cast<size_t>(n) >= sizeof small_) {
            // The count excludes the terminator: 127 characters still fit the 128 bytes, while 128
            // take this branch and get 129.
            large_.resize(static_cast<size_t>(n) + 1);
            std::vsnprintf(large_.data(), large_.size(), fmt, again);
            text = large_.c_str();
        }
        va_end(again);
        return text;
    }

private:
    char small_[128];
    std::string large_;
};

// `s` as the inside of a JSON string. Game values are plain identifiers and pass unchanged;
// anything that would break the message is escaped into `store`.
const char* jsonText(const char* s, std::string& store) {
    if (!s) return "";
    // The unsigned parameter matters: where char is signed, a UTF-8 byte such as 0xC3 would be
    // negative, count as below 0x20 and be escaped.
    auto needsEscape = [](unsigned char c) { return c == '"' || c == '\\' || c < 0x20; };
    const char* p = s;
    while (*p && !needsEscape(static_cast<unsigned char>(*p)))
        ++p;
    if (!*p) return s;
    // Copies the clean start in one go; the loop continues from the first character that needs
    // escaping.
    store.assign(s, p);
    for (; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            store += '\\';
            store += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            // A newline becomes a backslash followed by u000a: six characters plus the terminator,
            // within the 8 bytes.
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            store += esc;
        } else {
            store += static_cast<char>(c);
        }
    }
    return store.c_str();
}

// The JSON shape of an event, as spelled out in formatStatistics; None marks a name missing from
// the table.
enum class Layout { None, A, B, C, D, E, F };

Layout layoutOf(const char* name) {
    struct Entry {
        const char* name;
        Layout layout;
    };
    // Names are compared exactly, so an entry must match the callers' spelling letter for letter.
    // A new event needs a row here or it is dropped.
    static const Entry kEvents[] = {
        {"TRACK_START_LEVEL", Layout::A},  {"TRACK_CLEAR_LEVEL", Layout::A},
        {"TRACK_FAILD_LEVEL", Layout::A},  {"TRACK_USE_PROP", Layout::B},
        {"TRACK_VEDIO_REVIVE", Layout::C}, {"TRACK_REWARD_ADS", Layout::C},
        {"TRACK_VEDIO_TILI", Layout::C},   {"TRACK_VEDIO_GOLD", Layout::D},
        {"TRACK_BUY_SPIN", Layout::D},     {"TRACK_USEOUT_TILI", Layout::D},
        {"TRACK_DAILY_LEVEL", Layout::E},  {"TRACK_DAILY_TILI", Layout::E},
        {"TRACK_BUY_PROP", Layout::F},     {"TRACK_BUY_TILI", Layout::F},
    };
    if (!name) return Layout::None;
    for (const Entry& e : kEvents) {
        if (std::strcmp(e.name, name) == 0) return e.layout;
    }
    return Layout::None;
}

// Inserts both strings as they are: `name` has matched the table, and `value` must already have
// passed through jsonText. Numbers go out as quoted strings, and only B and F use them. For
// TRACK_BUY_PROP with value 12 and val1 3, the values entry has val "12" and val1 "3", and val2 is
// ignored.
const char* formatStatistics(Message& msg, Layout layout, const char* name, const char* value,
                             int val1, int val2) {
    switch (layout) {
        case Layout::A:
            return msg.format("{\"name\":\"%s\",\"values\":\"%s\"}", name, value);
        case Layout::B:
            return msg.format(
                "{\"name\":\"%s\",\"propname\":\"%s\",\"val1\":\"%d\",\"val2\":\"%d\"}", name,
                value, val1, val2);
        case Layout::C:
            return msg.format(
                "{\"name\":\"%s\",\"values\":[{\"key\":\"LevelNum\",\"val\":\"%s\"}]}", name,
                value);
        case Layout::D:
            return msg.format("{\"name\":\"%s\",\"values\":[{\"key\":\"Name\",\"val\":\"%s\"}]}",
                              name, value);
        case Layout::E:
            return msg.format("{\"name\":\"%s\",\"values\":[{\"key\":\"Count\",\"val\":\"%s\"}]}",
                              name, value);
        case Layout::F:
            return msg.format(
                "{\"name\":\"%s\",\"values\":[{\"key\":\"LevelNum\",\"val\":\"%s\",\"val1\":\"%d\"}"
                "]}",
                name, value, val1);
        case Layout::None:
            break;
    }
    return nullptr;
}

// Without a default case, a number outside the enum falls through to null, which myAdControlJNI
// turns into -1.
const char* controlText(EADCONTROL control) {
    switch (control) {
        case ADCONTROL_SHOW_BANNER:
            return "{\"call\":\"showBanner\"}";
        case ADCONTROL_HIDE_BANNER:
            return "{\"call\":\"hideBanner\"}";
        case ADCONTROL_HIDE_NATIVE:
            return "{\"call\":\"hideNative\"}";
        case ADCONTROL_REMOVE_ADS:
            return "{\"call\":\"removeAds\"}";
    }
    return nullptr;
}

int sendCommand(const char* text) {
    QZ_LOG("myAdControlJNI start:%s", text);
    qzGameHost* host = qzGameHost::getInstance();
    // Tests whether an answer exists, not what it is: a host answering 0 has taken the command,
    // and the number itself is discarded.
    if (!host || !host->onCallFromGame(text)) return methodMissing();
    return 0;
}

}  // namespace

int myAdJNI(int type) {
    QZ_LOG("myAdJNI %d", type);
    qzGameHost* host = qzGameHost::getInstance();
    if (!host || !host->onAdEvent(type)) return methodMissing();
    return 0;
}

int myAdControlJNI(EADCONTROL control) {
    const char* text = controlText(control);
    if (!text) {
        QZ_LOG("myAdControlJNI unknown command %d", static_cast<int>(control));
        return -1;
    }
    return sendCommand(text);
}

int myNativeControlJNI(int width, int height, int x, int y) {
    // Held in a local because sendCommand reads the text from inside it.
    Message msg;
    return sendCommand(
        msg.format("{\"call\":\"showNative\",\"width\":%d,\"height\":%d,\"x\":%d,\"y\":%d}", width,
                   height, x, y));
}

int myAdGetAdStatus(int kind) {
    QZ_LOG("myAdGetAdStatus start:%d", kind);
    qzGameHost* host = qzGameHost::getInstance();
    // Stays empty without a host, so both failures meet in one test. An answer of 0 is a value and
    // is returned as such.
    std::optional<int> state;
    if (host) state = host->getAdState(kind);
    if (!state) return methodMissing();
    return *state;
}

int myStatistics(const char* name, const char* value, int val1, int val2) {
    const char* shownName = name ? name : "";
    const char* shownValue = value ? value : "";
    QZ_LOG("myStatistics eid=%s,key1=%s,value1=%d,value2=%d", shownName, shownValue, val1, val2);
    Layout layout = layoutOf(name);
    if (layout == Layout::None) {
        QZ_LOG("myStatistics unknown event %s dropped", shownName);
        return -1;
    }
    // Declared before json, which points into msg; the value that formatting reads may lie in
    // escaped.
    std::string escaped;
    Message msg;
    const char* json = formatStatistics(msg, layout, name, jsonText(value, escaped), val1, val2);
    QZ_LOG("myStatistics json str = %s", json);
    qzGameHost* host = qzGameHost::getInstance();
    if (!host || !host->onStatisticsEvent(json)) return methodMissing();
    QZ_LOG("myStatistics %s succsss!", name);
    return 0;
}

int myFaceBook() {
    QZ_LOG("call to face book");
    qzGameHost* host = qzGameHost::getInstance();
    if (!host || !host->callFaceBook(kQzGameSocialPage)) return methodMissing();
    return 0;
}

#pragma once
// A host that keeps every message the game sends, in order, for tests and the headless driver
// to read. Availability answers and missing methods are settings. Used on the game's thread.

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/bridge/qzGameHost.h"

struct qzGameHostMessage {
    std::string method;  // the host method: "onAdEvent", "onCallFromGame", ...
    int code = 0;        // the integer argument of "onAdEvent" and "getAdState"
    std::string text;    // the text argument of the other three

    bool operator==(const qzGameHostMessage& o) const {
        return method == o.method && code == o.code && text == o.text;
    }
};

std::ostream& operator<<(std::ostream& out, const qzGameHostMessage& m);

class qzGameRecordingHost : public qzGameHost {
public:
    bool onAdEvent(int type) override;
    std::optional<int> onCallFromGame(const char* json) override;
    std::optional<int> getAdState(int kind) override;
    bool onStatisticsEvent(const char* json) override;
    bool callFaceBook(const char* url) override;

    const std::vector<qzGameHostMessage>& messages() const { return messages_; }
    /// The messages to one method, in order.
    std::vector<qzGameHostMessage> messagesTo(const std::string& method) const;
    void clear() { messages_.clear(); }

    /// "getAdState" answers `state` for `kind` (1, available, for any kind not set).
    void setAdState(int kind, int state) { adStates_[kind] = state; }
    /// Makes a host method missing (or present again).
    void setMissing(const std::string& method, bool missing = true);

    /// Rewarded-video requests are answered with `value` (1 watched to the end, 0 not) by the
    /// next deliverAnswers(); without a value they are never answered.
    void setVideoAnswer(std::optional<int> value) { videoAnswer_ = value; }
    /// Hands the answers due to the game through the host's call-back, in request order.
    void deliverAnswers();

private:
    bool take(const char* method, int code, const char* text);

    std::vector<qzGameHostMessage> messages_;
    std::map<int, int> adStates_;
    std::set<std::string> missing_;
    std::optional<int> videoAnswer_;
    std::vector<std::pair<int, int>> answersDue_;  // (incoming kind, value)
};

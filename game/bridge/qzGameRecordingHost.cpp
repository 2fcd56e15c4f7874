/*
 * Each host call passes through take(), which refuses it when the method is marked missing and
 * otherwise appends one record to the list that messagesTo() filters. A refused call leaves no
 * record and reports false or an empty optional. Rewarded-video requests can also queue an answer,
 * which waits until deliverAnswers() passes it to qzGameJavaCallControl.
 */
#include "game/bridge/qzGameRecordingHost.h"

#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameJavaCallControl.h"

std::ostream& operator<<(std::ostream& out, const qzGameHostMessage& m) {
    return out << m.method << '(' << m.code << ", \"" << m.text << "\")";
}

bool qzGameRecordingHost::take(const char* method, int code, const char* text) {
    if (missing_.count(method)) return false;
    messages_.push_back({method, code, text ? text : ""});
    return true;
}

bool qzGameRecordingHost::onAdEvent(int type) {
    if (!take("onAdEvent", type, nullptr)) return false;
    // The value is copied into the queue now, so a later setVideoAnswer() does not change an
    // answer already due.
    if (videoAnswer_ && (type == REWARD_VIDEO || type == REWARD_VIDEO_PROP))
        answersDue_.emplace_back(type == REWARD_VIDEO ? 1 : 2, *videoAnswer_);
    return true;
}

void qzGameRecordingHost::deliverAnswers() {
    std::vector<std::pair<int, int>> due;
    // The queue is emptied before the first call-back, so a video requested during delivery waits
    // for the next call instead of growing the list being walked.
    due.swap(answersDue_);
    for (const auto& [kind, value] : due)
        qzGameJavaCallControl::onGameCall(kind, value);
}

std::optional<int> qzGameRecordingHost::onCallFromGame(const char* json) {
    if (!take("onCallFromGame", 0, json)) return std::nullopt;
    return 0;
}

std::optional<int> qzGameRecordingHost::getAdState(int kind) {
    if (!take("getAdState", kind, nullptr)) return std::nullopt;
    auto it = adStates_.find(kind);
    return it == adStates_.end() ? 1 : it->second;
}

bool qzGameRecordingHost::onStatisticsEvent(const char* json) {
    return take("onStatisticsEvent", 0, json);
}

bool qzGameRecordingHost::callFaceBook(const char* url) {
    return take("callFaceBook", 0, url);
}

std::vector<qzGameHostMessage> qzGameRecordingHost::messagesTo(const std::string& method) const {
    std::vector<qzGameHostMessage> out;
    for (const qzGameHostMessage& m : messages_) {
        if (m.method == method) out.push_back(m);
    }
    return out;
}

void qzGameRecordingHost::setMissing(const std::string& method, bool missing) {
    if (missing) {
        missing_.insert(method);
    } else {
        missing_.erase(method);
    }
}

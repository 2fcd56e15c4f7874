// The desktop's stand-in host: logged ads, videos that report success from their own thread,
// statistics written to a file.
#include "game/bridge/qzGameDesktopHost.h"

#include <fstream>

#include "engine/base/Log.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameJavaCallControl.h"

namespace {
// Logs what the game asks for and plays rewarded videos as timed entries in a queue. onAdEvent
// appends an entry under the mutex and wakes the video thread, which sleeps until the front one is
// due and then reports it through qzGameJavaCallControl::onGameCall. Destruction raises the stop
// flag and joins that thread before the members it uses go away.
const char* const kTag = "desktopHost";
}  // namespace

qzGameDesktopHost::qzGameDesktopHost(std::string writableDir, std::chrono::milliseconds videoLength,
                                     std::function<void()> onExit)
    : videoLength_(videoLength), onExit_(std::move(onExit)) {
    if (!writableDir.empty() && writableDir.back() != '/') writableDir += '/';
    statisticsPath_ = writableDir + "statistics.jsonl";
    videoThread_ = std::thread([this] { playVideos(); });
}

qzGameDesktopHost::~qzGameDesktopHost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex: otherwise the thread could test the flag, miss the notification and
        // then sleep forever, hanging the join.
        stopping_ = true;
    }
    wake_.notify_all();
    videoThread_.join();
}

bool qzGameDesktopHost::onAdEvent(int type) {
    if (type == REWARD_VIDEO || type == REWARD_VIDEO_PROP) {
        pw::logTagged(pw::LogPriority::Info, kTag, "rewarded video %d playing", type);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Every video has the same length, so appending keeps the queue ordered by end time.
            // Answer kind 1 reaches the video slot, 2 the prop-video slot.
            playing_.push_back(
                {std::chrono::steady_clock::now() + videoLength_, type == REWARD_VIDEO ? 1 : 2});
        }
        wake_.notify_all();
        return true;
    }
    pw::logTagged(pw::LogPriority::Info, kTag, "ad event %d", type);
    if (type == AD_EXIT && onExit_) onExit_();
    return true;
}

std::optional<int> qzGameDesktopHost::onCallFromGame(const char* json) {
    pw::logTagged(pw::LogPriority::Info, kTag, "ad command %s", json);
    return 0;
}

bool qzGameDesktopHost::onStatisticsEvent(const char* json) {
    std::ofstream out(statisticsPath_, std::ios::app);
    out << json << '\n';
    if (!out) {
        pw::logTagged(pw::LogPriority::Warn, kTag, "cannot append to %s", statisticsPath_.c_str());
    }
    return true;
}

bool qzGameDesktopHost::callFaceBook(const char* url) {
    pw::logTagged(pw::LogPriority::Info, kTag, "social page %s", url);
    return true;
}

void qzGameDesktopHost::playVideos() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (playing_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // A copy, because waiting releases the mutex and a push_back may then move the vector's
        // elements.
        Video next = playing_.front();
        // A wake before the due time only restarts the loop. With 3 s videos requested at 0 s and
        // 1 s, the second request wakes the thread, which goes back to waiting for 3 s.
        if (wake_.wait_until(lock, next.due) != std::cv_status::timeout) continue;
        playing_.erase(playing_.begin());
        // Reporting runs unlocked so that onAdEvent is not held up meanwhile.
        lock.unlock();
        pw::logTagged(pw::LogPriority::Info, kTag, "rewarded video watched");
        qzGameJavaCallControl::onGameCall(next.answerKind, 1);
        lock.lock();
    }
}

#pragma once
// The desktop's stand-in for the host application: ads are logged, a rewarded video "plays"
// for a moment and then reports success from a thread of its own, and statistics events are
// appended as JSON lines to "statistics.jsonl" in the writable directory.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/bridge/qzGameHost.h"

class qzGameDesktopHost : public qzGameHost {
public:
    /// `onExit` runs when the game asks to leave (AD_EXIT): the host closes the application.
    qzGameDesktopHost(std::string writableDir, std::chrono::milliseconds videoLength,
                      std::function<void()> onExit = {});
    /// Stops the video thread; a video still playing never reports.
    ~qzGameDesktopHost() override;
    qzGameDesktopHost(const qzGameDesktopHost&) = delete;
    qzGameDesktopHost& operator=(const qzGameDesktopHost&) = delete;

    bool onAdEvent(int type) override;
    std::optional<int> onCallFromGame(const char* json) override;
    /// Every ad kind is available.
    std::optional<int> getAdState(int kind) override { return 1; }
    bool onStatisticsEvent(const char* json) override;
    bool callFaceBook(const char* url) override;

    const std::string& statisticsPath() const { return statisticsPath_; }

private:
    struct Video {
        std::chrono::steady_clock::time_point due;
        int answerKind;  // the incoming kind that reports it
    };
    void playVideos();

    std::string statisticsPath_;
    std::chrono::milliseconds videoLength_;
    std::function<void()> onExit_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Video> playing_;  // in order of their ends
    bool stopping_ = false;
    std::thread videoThread_;
};

#pragma once
// Per-frame updates and timed calls. Everything runs on the thread that steps the frames;
// performFunctionInGameThread() is the one entry that other threads may call.

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pw {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// target->update(dt) every frame; lower priority values run first, equal ones in the
    /// order they were scheduled.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    /// A timed call bound to `target` and named by `key` (re-scheduling a key replaces it).
    /// It fires after `delay`, then every `interval` (0: every frame), `repeat` + 1 times in
    /// all (kRepeatForever: no end). Time is counted exactly: leftover time carries over, so
    /// intervals do not drift with the frame step.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Queues `fn` to run on the frame thread at the start of the next update. Thread-safe.
    void performFunctionInGameThread(std::function<void()> fn);

    /// Runs queued functions, then the per-frame updates, then due timers.
    void update(float dt);

    /// Time scale applied to dt (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct TargetRecord {
        bool paused = false;
        unsigned uses = 0;  // update entries and timers that point here
    };
    struct UpdateEntry {
        Node* target;
        int priority;
        unsigned order;
        TargetRecord* record;
        bool removed;
    };
    struct Timer {
        Node* target;
        TargetRecord* record;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned fired = 0;
        double elapsed = 0;
        bool delayDone = false;
        bool removed = false;
    };
    TargetRecord* recordFor(const Node* target, bool paused);
    void dropUse(const Node* target, TargetRecord* record);
    void insertUpdate(const UpdateEntry& entry);
    void runTimer(Timer& t, double dt);
    void purge();

    std::unordered_map<const Node*, TargetRecord> targets_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::list<Timer> timers_;
    unsigned nextOrder_ = 0;
    bool updating_ = false;
    bool needsPurge_ = false;
    float timeScale_ = 1.0f;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace pw

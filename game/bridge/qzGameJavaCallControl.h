#pragma once
// Hands the host's call-backs to the registered receivers, and takes the host's incoming call.

#include <atomic>
#include <vector>

class kvGameJaveCallbackInterface;

class qzGameJavaCallControl {
public:
    /// The one instance, created on first use.
    static qzGameJavaCallControl* getInst();

    qzGameJavaCallControl(const qzGameJavaCallControl&) = delete;
    qzGameJavaCallControl& operator=(const qzGameJavaCallControl&) = delete;
    virtual ~qzGameJavaCallControl() = default;

    /// Keeps a kind-0 value as the last sign-in status, then calls every receiver in the order
    /// they were added. Game's thread only.
    virtual void onJavaCall(int kind, int value, int extra);

    /// Receivers are not owned and present at most once: adding one already present, or
    /// removing one that is not, does nothing and returns false.
    bool addListener(kvGameJaveCallbackInterface* listener);
    bool removeListener(kvGameJaveCallbackInterface* listener);
    bool hasListener(const kvGameJaveCallbackInterface* listener) const;

    /// The last sign-in status the host reported; 1 until it reports one.
    int getLastSignStatus() const { return lastSignStatus_.load(); }

    /// The host's incoming call, from any thread. kind 1 stores `value` in the video status,
    /// any kind but 0 and 1 in the prop-video status; kind 0 (the sign-in status) is handed to
    /// the receivers on the game's thread at the start of the next frame.
    static void onGameCall(int kind, int value);

private:
    qzGameJavaCallControl() = default;

    std::vector<kvGameJaveCallbackInterface*> listeners_;
    std::atomic<int> lastSignStatus_{1};
};

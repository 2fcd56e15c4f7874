package com;

import java.util.ArrayList;
import java.util.List;

/**
 * The host application as the game's JVM tests see it. The host methods the game calls
 * record what they receive; getAdState answers from a setting; a rewarded video answers
 * through onGameCall from a thread of its own after a short wait.
 */
public final class GameJavaHelper {
    static {
        System.loadLibrary("pipwick_jni");
    }

    private static final List<String> received = new ArrayList<>();

    /** What getAdState answers, for every kind. */
    static volatile int adState = 1;
    /** How long a rewarded video plays, and the status it reports at its end. */
    static volatile long videoMillis = 50;
    static volatile int videoResult = 1;

    private GameJavaHelper() {}

    // ---- called by the game ---------------------------------------------------------------

    public static void onAdEvent(int type) {
        record("onAdEvent " + type);
        if (type == 14 || type == 15) playVideo(type == 14 ? 1 : 2);
    }

    public static int onCallFromGame(String json) {
        record("onCallFromGame " + json);
        return 0;
    }

    public static int getAdState(int kind) {
        record("getAdState " + kind);
        return adState;
    }

    public static void onStatisticsEvent(String json) {
        record("onStatisticsEvent " + json);
    }

    public static void callFaceBook(String url) {
        record("callFaceBook " + url);
    }

    // ---- the game's side ------------------------------------------------------------------

    /** Answers a slow request: kind 0 sign-in status, 1 video status, others prop-video. */
    public static native void onGameCall(int kind, int value);

    /** Launches the game; `locale` is the device's (Locale.getDefault()), "fr..." French. */
    static native void nativeInit(String resourceDir, String writableDir, String locale);
    static native void nativeStep(float dt);
    static native void nativeTouch(float x, float y);
    static native int nativeAdEvent(int type);
    static native int nativeShowRewardAd(int type);
    static native int nativeRewardAdStatus(int flag);
    static native int nativeAdStatus(int kind);
    static native int nativeStatistics(String name, String value, int val1, int val2);
    static native int nativeLastSignStatus();
    static native int nativeLevelCount();
    /** The game's language: 0 English, 1 French. */
    static native int nativeLanguage();

    // ---- what the host received -----------------------------------------------------------

    static List<String> received() {
        synchronized (received) {
            return new ArrayList<>(received);
        }
    }

    static void clearReceived() {
        synchronized (received) {
            received.clear();
        }
    }

    private static void record(String message) {
        synchronized (received) {
            received.add(message);
        }
    }

    private static void playVideo(int answerKind) {
        final long millis = videoMillis;
        final int result = videoResult;
        Thread video = new Thread(() -> {
            try {
                Thread.sleep(millis);
            } catch (InterruptedException e) {
                return;
            }
            onGameCall(answerKind, result);
        }, "rewarded-video");
        video.setDaemon(true);
        video.start();
    }
}

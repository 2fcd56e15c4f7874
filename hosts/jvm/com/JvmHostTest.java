package com;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.function.IntSupplier;

/**
 * Drives the game headless from Java, as the phone does: start-up, frames, a touch, and the
 * whole path of the host messages, Java to native and back. Exits non-zero on a failure.
 * Arguments: the resource folder.
 */
public final class JvmHostTest {
    private static final float FRAME = 1f / 60;
    private static int failures = 0;

    public static void main(String[] args) throws Exception {
        Path writable = Files.createTempDirectory("pipwick-jvm");
        try {
            String locale = java.util.Locale.getDefault().toString();
            GameJavaHelper.nativeInit(args.length > 0 ? args[0] : ".", writable + "/", locale);
            check("the game speaks the device's language",
                    GameJavaHelper.nativeLanguage() == (locale.startsWith("fr") ? 1 : 0));
            launchEventsComeFirst();
            check("levels read from the resources", GameJavaHelper.nativeLevelCount() > 0);
            steps(60);
            GameJavaHelper.nativeTouch(240, 400);
            steps(2);

            adEventsReachTheHost();
            statisticsArriveAsJson();
            availabilityComesFromTheHost();
            videosAnswerFromAHostThread();
            signInFromAHostThreadWaitsForAFrame();
        } finally {
            try (var files = Files.walk(writable)) {
                files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("ok");
    }

    private static void launchEventsComeFirst() {
        List<String> got = GameJavaHelper.received();
        check("launch sends AD_INIT then AD_LAUNCH, got " + got,
              got.size() >= 2 && got.subList(0, 2).equals(List.of("onAdEvent 0", "onAdEvent 1")));
    }

    private static void adEventsReachTheHost() {
        GameJavaHelper.clearReceived();
        check("AD_INIT sent", GameJavaHelper.nativeAdEvent(0) == 0);
        check("AD_PAUSE sent", GameJavaHelper.nativeAdEvent(2) == 0);
        expectReceived(List.of("onAdEvent 0", "onAdEvent 2"));
    }

    private static void statisticsArriveAsJson() {
        GameJavaHelper.clearReceived();
        check("statistics sent",
              GameJavaHelper.nativeStatistics("TRACK_USE_PROP", "propicon_2", 1, 150) == 0);
        GameJavaHelper.nativeStatistics("TRACK_VEDIO_GOLD", "Boutique \u00e9t\u00e9", 0, 0);
        expectReceived(List.of(
            "onStatisticsEvent {\"name\":\"TRACK_USE_PROP\",\"propname\":\"propicon_2\","
                + "\"val1\":\"1\",\"val2\":\"150\"}",
            "onStatisticsEvent {\"name\":\"TRACK_VEDIO_GOLD\",\"values\":[{\"key\":\"Name\","
                + "\"val\":\"Boutique \u00e9t\u00e9\"}]}"));
    }

    private static void availabilityComesFromTheHost() {
        GameJavaHelper.adState = 0;
        check("no video ready", GameJavaHelper.nativeAdStatus(2) == 0);
        GameJavaHelper.adState = 3;
        check("video ready", GameJavaHelper.nativeAdStatus(2) == 3);
        GameJavaHelper.adState = 1;
    }

    private static void videosAnswerFromAHostThread() {
        GameJavaHelper.videoResult = 1;
        GameJavaHelper.nativeShowRewardAd(14);
        check("video slot cleared", GameJavaHelper.nativeRewardAdStatus(1) == -1);
        check("video watched", stepUntil(() -> GameJavaHelper.nativeRewardAdStatus(1), 1));

        GameJavaHelper.videoResult = 0;
        GameJavaHelper.nativeShowRewardAd(15);
        check("prop video slot cleared", GameJavaHelper.nativeRewardAdStatus(0) == -1);
        check("prop video answered", stepUntil(() -> GameJavaHelper.nativeRewardAdStatus(0), 0));
        check("video slot kept", GameJavaHelper.nativeRewardAdStatus(1) == 1);
    }

    private static void signInFromAHostThreadWaitsForAFrame() throws InterruptedException {
        Thread host = new Thread(() -> GameJavaHelper.onGameCall(0, 0), "sign-in");
        host.start();
        host.join();
        check("sign-in waits for the game's thread", GameJavaHelper.nativeLastSignStatus() == 1);
        steps(1);
        check("sign-in handled in the frame", GameJavaHelper.nativeLastSignStatus() == 0);
    }

    private static void steps(int frames) {
        for (int i = 0; i < frames; i++) GameJavaHelper.nativeStep(FRAME);
    }

    /** Runs frames until the value is reached, for at most ten seconds. */
    private static boolean stepUntil(IntSupplier value, int wanted) {
        long end = System.nanoTime() + 10_000_000_000L;
        while (System.nanoTime() < end) {
            if (value.getAsInt() == wanted) return true;
            steps(1);
            try {
                Thread.sleep(5);
            } catch (InterruptedException e) {
                return false;
            }
        }
        return value.getAsInt() == wanted;
    }

    private static void expectReceived(List<String> wanted) {
        List<String> got = GameJavaHelper.received();
        check("host received " + wanted + " but got " + got, got.equals(wanted));
    }

    private static void check(String what, boolean ok) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }
}

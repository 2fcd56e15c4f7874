#pragma once
// The codes the game sends to the host application.

/// Ad, share, rate and rewarded-video requests, sent through the host's "onAdEvent".
enum EADTYPE {
    AD_INIT = 0,
    AD_LAUNCH = 1,
    AD_PAUSE = 2,
    AD_WIN_PREPARE = 3,
    AD_LOSE_PREPARE = 4,
    AD_EXIT = 5,
    SHARE_GAME = 10,
    RATE_GAME = 11,
    REWARD_VIDEO = 14,
    REWARD_VIDEO_PROP = 15,
    AD_WIN_SHOW = 19,
    AD_LOSE_SHOW = 20,
};

/// Banner, native-ad and ad-removal commands, sent as JSON through "onCallFromGame".
enum EADCONTROL {
    ADCONTROL_SHOW_BANNER = 2,
    ADCONTROL_HIDE_BANNER = 3,
    ADCONTROL_HIDE_NATIVE = 5,
    ADCONTROL_REMOVE_ADS = 6,
};

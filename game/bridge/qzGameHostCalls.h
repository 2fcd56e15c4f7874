#pragma once
// The outgoing calls to the host application, one per host method. Each logs on the platform
// log (debug, tag "qzGameJava") and returns 0 when the host took the call, or -1 when the host
// method could not be found (logged as "can not get static function").

#include "game/bridge/qzGameAdTypes.h"

/// The platform log tag of the bridge.
extern const char* const kQzGameJavaTag;
/// The address of the game's social page, a setting of the build (PIPWICK_SOCIAL_PAGE_URL).
extern const char* const kQzGameSocialPage;

/// "onAdEvent"(type).
int myAdJNI(int type);
/// "onCallFromGame" with the fixed text of `control`; -1 for a value without a text.
int myAdControlJNI(EADCONTROL control);
/// "onCallFromGame" with the native-ad command for that frame.
int myNativeControlJNI(int width, int height, int x, int y);
/// "getAdState"(kind): the host's answer, or -1 when the method is missing.
int myAdGetAdStatus(int kind);
/// One statistics event, laid out by its name, through "onStatisticsEvent". An event name the
/// game does not know is dropped with a log line (-1). A null value counts as "".
int myStatistics(const char* name, const char* value, int val1, int val2);
/// "callFaceBook" with the address of the game's social page.
int myFaceBook();

#pragma once
// The platform bridge: everything the game says to the host application and hears back.

#include "game/bridge/kvGameJaveCallbackInterface.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameGooglePlayControl.h"
#include "game/bridge/qzGameHost.h"
#include "game/bridge/qzGameHostCalls.h"
#include "game/bridge/qzGameJavaCallControl.h"
#include "game/bridge/qzGamePluginService.h"

// The game-services plugin: the sign-in status the host reports.
#include "game/bridge/qzGameGooglePlayControl.h"

#include "game/bridge/qzGameJavaCallControl.h"

qzGameGooglePlayControl::~qzGameGooglePlayControl() {
    qzGameJavaCallControl::getInst()->removeListener(this);
}

#include "game/bridge/qzGameGooglePlayControl.h"

#include "game/bridge/qzGameJavaCallControl.h"

qzGameGooglePlayControl::~qzGameGooglePlayControl() {
    qzGameJavaCallControl::getInst()->removeListener(this);
}

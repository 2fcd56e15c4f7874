#include "game/screens/kvPopupLayer.h"

bool kvPopupLayer::init() {
    if (!initWithColor(pw::Color4B(0, 0, 0, backgroundOpacity()))) return false;
    // The shade is the backdrop only: the popup's panel and widgets keep their own opacity.
    setCascadeOpacityEnabled(false);
    return true;
}

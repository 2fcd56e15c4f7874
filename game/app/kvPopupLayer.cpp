// The popup base's background layer.
#include "game/app/kvPopupLayer.h"

bool kvPopupLayer::init() {
    return initWithColor(pw::Color4B(0, 0, 0, backgroundOpacity()));
}

// The play screen on a screen of another shape: where the screen fit puts the field's top
// and the layer, at a level start and again when the window changes shape during a level.

#include "engine/scene/Director.h"
#include "game/app/AutoFit.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"

namespace {

constexpr float kFieldBottom = 200;  // the field's area starts above the bottom panel
constexpr float kFieldWidth = 480;

}  // namespace

void GameLayer::placeForScreenFit() {
    const kvMainControl* mc = kvMainControl::getInst();
    const AutoFit* fit = mc ? mc->getAutoFit() : nullptr;
    const GameConfig* config = GameConfig::getInst();
    pw::Size win = pw::Director::getInstance()->getWinSize();
    if (fit && fit->offsetY >= 0.00001f) {
        // Wider than the design: the design's height, the sides show the background.
        boardTopY = 800;
        setPosition(fit->marginX, fit->marginY);
    } else if (fit && fit->offsetX >= 0.00001f) {
        // Taller: the field takes the extra height.
        boardTopY = (config ? config->defaultHeight : 800.f) + 2 * fit->marginY;
        setPosition(fit->marginX, 0);
    } else {
        boardTopY = win.height;
        if (fit) setPosition(fit->marginX, fit->marginY);
    }
}

void GameLayer::refitToScreen() {
    const float oldTop = boardTopY;
    placeForScreenFit();
    const float rise = boardTopY - oldTop;
    if (rise == 0) return;
    // The field's area: bubbles inside it take part in play, the guide line stops at its
    // top. Its top line (the row the field hangs from) stays where the field has it, and the
    // scroll rules bring the field to the new area over the next frames.
    if (bubbleDiameter > 0) {
        mapRect = pw::Rect(0, kFieldBottom, kFieldWidth, boardTopY - kFieldBottom);
    }
    raiseWalls();
    if (topBoard) topBoard->setPositionY(topBoard->getPositionY() + rise);
    if (starFlash) starFlash->setPositionY(boardTopY);
}

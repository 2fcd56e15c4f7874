// Playing with keys (the desktop's keyboard, and a game pad mapped onto the same keys): the
// aim turns a degree at a time and a key fires. The keys move a finger of their own along the
// aim, through the same touch steps, so a key-fired shot is the shot a touch at that angle is.

#include <algorithm>

#include "game/board/GameLayer.h"
#include "game/board/ShotRules.h"

namespace {

constexpr float kPanelTop = 250;  // an aim below this line would be a touch on the bottom panel
constexpr float kCentre = 90;

}  // namespace

bool GameLayer::onPlayKey(pw::KeyCode key) {
    if (gameState != STATE_PLAY) return false;
    if (key == pw::KeyCode::KEY_P) return onBackKey();
    if (paused || finished) return false;

    float angle = keyAimAngle;
    switch (key) {
        case pw::KeyCode::KEY_LEFT_ARROW:
            angle += 1;
            break;
        case pw::KeyCode::KEY_RIGHT_ARROW:
            angle -= 1;
            break;
        case pw::KeyCode::KEY_UP_ARROW:
            angle = kCentre;
            break;
        case pw::KeyCode::KEY_TAB:
            swap(nullptr, 2);
            return true;
        case pw::KeyCode::KEY_SPACE:
        case pw::KeyCode::KEY_ENTER: {
            pw::Vec2 point = ShotRules::aimPointAt(gunPosition, keyAimAngle);
            if (!(touching && keyAiming)) aimBegan(point);
            aimEnded(point);
            keyAiming = false;
            return true;
        }
        default:
            return false;
    }

    angle = std::clamp(angle, 0.f, 180.f);
    pw::Vec2 point = ShotRules::aimPointAt(gunPosition, angle);
    if (point.y < kPanelTop) return true;  // turned as far as the aim goes
    keyAimAngle = angle;
    if (touching && keyAiming) {
        aimMoved(point);
    } else {
        aimBegan(point);
        keyAiming = touching;
    }
    return true;
}

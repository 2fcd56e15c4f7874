// The play screen's side of the tutorial: when a step is due, opening its overlay, the
// points it highlights, and the way back to play.

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/board/GameLayer_goal.h"
#include "game/board/Tutorial.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"

using namespace pw;

namespace {}  // namespace

// Returns true once a step is on its way, even if its overlay opens only later; false means there
// is no step, it is already marked in the config, or a needed object does not exist.
bool GameLayer::initTutorial() {
    GameConfig* config = GameConfig::getInst();
    if (!config || tutorialIndex < 0 || config->getTutorialStatus(tutorialIndex)) return false;
    kvMainControl* main = kvMainControl::getInst();
    if (!main) return false;
    // Copied because tutorialIndex may change before the delayed opening runs.
    const int step = tutorialIndex;
    replay.tutorialShown();
    // If an overlay was just taken down, the next one waits 0.2 s; otherwise it opens at once.
    if (main->removeTutorialUI()) {
        scheduleOnce(
            [this, step](float) {
                if (kvMainControl* m = kvMainControl::getInst()) m->addTutorialUI(this, step, true);
            },
            0.2f, "openTutorial");
    } else {
        main->addTutorialUI(this, step, true);
    }
    return true;
}

// Each call clears the pending step first, so a step set earlier is lost unless the condition
// holds again.
bool GameLayer::checkShootTutorial(int levelId, int shots) {
    tutorialIndex = -1;
    if (levelId == 2 && shots == 1) {
        tutorialIndex = 9;
        return true;
    }
    return false;
}

void GameLayer::gotoGamePlay() {
    // On the first level, step 12 leads on to step 0 through the tutorial start state instead of
    // returning to play.
    if (gameState == STATE_TUTORIAL && levelIndex == 0 && tutorialIndex == 12) {
        tutorialIndex = 0;
        gameState = STATE_TUTORIAL_START;
        return;
    }
    gameState = STATE_PLAY;
}

Vec2 GameLayer::getTutorialPoint(int id) {
    auto world = [](Node* n) { return n ? playscreen::worldPosition(n) : Vec2(); };
    switch (id) {
        case 0: {
            const Vec2 cell = getBBGridPos(87);
            // The cell is placed as if the top line already stood 80 below the field's upper edge,
            // where scrolling lets it rest. With the edge at 1000, the line at 700 and the cell at
            // 500, the result is 1000 - 200 - 80 = 720.
            const float topY = topLineNode ? topLineNode->getPositionY() : mapRect.getMaxY();
            return convertToWorldSpace(Vec2(cell.x, mapRect.getMaxY() - (topY - cell.y) - 80));
        }
        case 1:
            return world(playscreen::findNode(this, "seat1"));
        case 2:
            return world(playscreen::findNode(this, "lastbbtable"));
        case 3:
            return world(playscreen::findNode(this, "energyding"));
        case 4:
        case 6:
        case 7:
        case 8:
            // Ids 4, 6, 7 and 8 stand for prop items 0, 2, 3 and 4; id 5 falls to the default and
            // gives the zero point.
            return world(playscreen::findNode(propItem(id - 4), "paopao"));
        case 9:
            return convertToWorldSpace(gunPosition);
        case 13: {
            Vec2 cell = getBBGridPos(319);
            // With a bubble diameter of 40 the point moves down by 300 - 100 = 200.
            cell.y -= 300 - 5 * bubbleDiameter / 2;
            return convertToWorldSpace(cell);
        }
        default:
            return Vec2();
    }
}

void GameLayer::handleTouch(int phase, const Vec2& point) {
    Touch* touch = new Touch(0, point);
    const std::vector<Touch*> touches{touch};
    Event event;
    // The two replay calls must enclose the handler, so that the replay can tell this touch from
    // others.
    replay.tutorialTouch(true);
    switch (phase) {
        case 0:
            onTouchesBegan(touches, &event);
            break;
        case 1:
            onTouchesMoved(touches, &event);
            break;
        case 2:
            onTouchesEnded(touches, &event);
            break;
        default:
            onTouchesCancelled(touches, &event);
            break;
    }
    replay.tutorialTouch(false);
    touch->release();
}

#pragma once
// The play screen: one level is played here. GameLayer is one class with many duties; its
// members are grouped by concern below, and each concern lives in its own file:
//   GameLayer.cpp          creation and destruction
//   GameLayer_grid.cpp     the grid: keys, neighbours, filters, every board query
//   GameLayer_layout.cpp   laying a level out, clearing the board, the grid-bottom rule
//   GameLayer_physics.cpp  the physics world: walls, top line, the wheel, the step
//   GameLayer_shots.cpp    shots that stop, pass through or are swallowed
//   BoardEffects.cpp       skeletal animations and particles of the board
//   GameLayer_play.cpp     the play screen's set-up, a level's set-up, pause, restart
//   GameLayer_playui.cpp   the play screen's layout, widgets and animation files
//   GameLayer_loop.cpp     the per-frame step and its states
//   GameLayer_scroll.cpp   the field's scrolling and the board entry
//   GameLayer_round.cpp    the reactions after each shot, fireworks, the paint sweep
//   GameLayer_panel.cpp    the bottom panel, ready-go, the swap hint, the launcher creature
//   GameLayer_launcher.cpp the launcher's bubbles: colours, refilling, swapping
//   GameLayer_aim.cpp      touches, the launcher's turning and the guide dots
//   GameLayer_fire.cpp     firing, shots in flight and their settlement
//   GameLayer_match.cpp    what a seated shot pops, and popping it
//   GameLayer_special.cpp  colour clouds, rotators, changing and extra-shots covers
//   GameLayer_separate.cpp bubbles that hang from nothing fall; lonely anchors pop
//   GameLayer_score.cpp    floating scores, praise and the combo badge, the star bar
//   GameLayer_goal.cpp     the goal banner and slot, collecting targets, creatures, markers
//   GameLayer_goal_end.cpp the goal check, banners, bonus shots, revive, the level's end
//   GameLayer_props.cpp    the prop bar, arming and using props, energy
//   GameLayer_tutorial.cpp when tutorial steps start, the points they highlight

#include <box2d/box2d.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "game/app/PlayScreenControls.h"
#include "game/app/kvGameLayer.h"
#include "game/board/BubbleKinds.h"
#include "game/board/LittleCat.h"
#include "game/board/MyContactListener.h"
#include "game/data/Replay.h"

namespace pw {
class Event;
class EventListenerKeyboard;
class LayerColor;
class Node;
class Sprite;
class Touch;
}  // namespace pw

class BBWall;
class bubble;
struct LevelData;

class GameLayer : public kvGameLayer, public PlayScreenControls {
public:
    static GameLayer* create();
    GameLayer();
    ~GameLayer() override;
    bool init() override;

    // ==== the level being played ===========================================================
    void setLevelData(LevelData* level) { levelData = level; }
    LevelData* getLevelData() const { return levelData; }
    /// 0 a standard level, 1 a wheel level.
    void setPlayMode(int mode) { playMode = mode; }
    int getPlayMode() const { return playMode; }
    /// The top edge of the playing field, fixed at the level start.
    void setBoardTopY(float y) { boardTopY = y; }
    float getBoardTopY() const { return boardTopY; }

    // ==== board: grid and bubble map (GameLayer_grid.cpp, GameLayer_layout.cpp) ============
    /// Whether a cell of `type` passes `filter` (BUBBLE_FILTER_TYPE) for the reference type.
    static bool checkState(int type, int refType, int filter);

    /// Sizes the board for the level: true when it has rows and columns.
    bool initializeBubbleMap(const pw::Rect& rect, float diameter);
    void setBubbleMapRect(const pw::Rect& rect) { mapRect = rect; }
    /// Lays the level out and shows the star flash behind the board.
    void initGameMap();
    /// The layout itself; `rows` is the number of level rows that fit.
    void initBubbleStateMap(int rows);
    /// Destroys every bubble of the board and of the shot lists; the map is left empty.
    void clearMap();

    /// Appends the neighbours of `key` that pass the filter and are not yet listed; true when
    /// the list grew.
    bool getSixRoundBubble(int key, std::vector<int>& list, int refType, int filter);
    /// Flood fill, breadth first, from the keys already listed. Always true.
    bool getSixRoundBubble(std::vector<int>& list, int refType, int filter);
    /// Appends the passing cells of `key`'s row, nearest first (right before left).
    void getOneLineBubble(int key, std::vector<int>& list, int refType, int filter);
    /// Appends, from the last key down, the cells of `type` inside the inner rectangle.
    void getSameBubbleInRect(int type, std::vector<int>& list, int filter);
    /// The distinct passing types inside the inner rectangle, in key order.
    void getBubbleTypeList(std::vector<int>& list, int filter);
    /// Empties the erase list, then appends every occupied key.
    void getAllBublle(std::vector<int>& list);  // contract name: keep the spelling
    int getBubblesNumber(int filter);
    /// Whether any cell passes the filter (stops at the first one).
    bool hasBubble(int filter);
    /// A random passing key (the game's generator), or -1 when none passes.
    int getRandomBubbleKey(int filter);
    /// Removes the listed keys whose cells pass the filter.
    void removeSpecialKey(std::vector<int>& list, int filter);
    /// The most frequent passing type of the `rows` rows above the bottom row, when it has at
    /// least 3 cells; else -1.
    int getLastRowBubbleType(int filter, int rows);
    bool checkBubbleIsMapHave(int type);
    /// The occupied cell nearest to `point` within a bubble radius, or -1.
    int getBubbleToMapKey(const pw::Vec2& point);
    /// Seats a stopped shot in the nearest free cell and takes it over; the key, or -1 when
    /// there is no free cell (the shot then pops and is destroyed).
    int setBubbleToMap(bubble* shot);
    /// Where a cell is on the screen (in a wheel level, turned with the wheel).
    pw::Vec2 getBBGridPos(int key) const;
    pw::Vec2 getTutoBBGridPos(int key) const;
    /// Inside the field shrunk by half a bubble on every side, borders included.
    bool isBubbleInRect(const pw::Vec2& point) const;
    bool isBubbleInScreen(const pw::Vec2& point) const;

    // the grid-bottom rule: one empty row under the lowest bubbles, never fewer than 2 rows
    bool needAddGridBottom() const;
    bool needRemoveGridBottom() const;
    void AddOneLineGridBottom();
    void removeOneLineGridBottom();
    void BubbleMapGridCheck();  // contract name: keep the spelling

    /// The bubble of a cell, or null for a key outside the board.
    bubble* getBubble(int key) const;
    int getMapRows() const { return mapRows; }
    int getMapCols() const { return mapCols; }
    int getCellCount() const { return mapRows * mapCols; }
    bool isValidKey(int key) const { return key >= 0 && key < mapRows * mapCols; }
    float getBubbleDiameter() const { return bubbleDiameter; }
    float getRowHeight() const { return rowHeight; }
    const pw::Rect& getMapRect() const { return mapRect; }
    int getLineCounter() const { return lineCounter; }
    int getInitialBubbleCount() const { return initialBubbleCount; }
    const std::vector<int>& getAnchorKeys() const { return anchorKeys; }
    std::vector<int>& getEraseList() { return eraseList; }
    bubble* getWheelCentre() const { return wheelCentre; }

    // ==== physics world (GameLayer_physics.cpp) ============================================
    void initPhysicsWorld();
    /// Rebuilds the walls and the top line for a level start.
    void resetWorld();
    /// The side walls reach up to boardTopY again (the screen's shape changed).
    void raiseWalls();
    /// The field's bodies after the layout: in a wheel level, the wheel and its bubbles.
    void initBubblePhysics();
    /// Re-filters wall `wallId` (0: every wall) to meet shots only or everything.
    void setWallSenser(int wallId, bool onlyShots);  // contract name: keep the spelling
    /// One step of the world for a frame of `dt` seconds (capped).
    void stepPhysicsWorld(float dt);

    b2World* getPhysicsWorld() const { return physicsWorld.get(); }
    b2Body* getGroundBody() const { return groundBody; }
    b2Body* getWallBody() const { return wallBody; }
    b2Body* getWheelBody() const { return wheelBody; }
    b2Body* getAnchorBody() const { return anchorBody; }
    b2Fixture* getTopLineFixture() const { return topLineFixture; }
    const std::vector<BBWall*>& getWalls() const { return walls; }

    // ==== shots in flight (GameLayer_shots.cpp) ============================================
    bool isShotInFlight() const { return shotInFlight; }
    void setShotInFlight(bool flying) { shotInFlight = flying; }
    /// Whether the field bubble lets the shot through; if so its key joins the erase list.
    bool throughBubble(bubble* fieldBubble, bubble* shot);
    /// A flying shot met `hit` (itself at the top line): it stops, is swallowed or flies on.
    void addMoveEndBubble(bubble* shot, bubble* hit, bool atTop);
    /// The shot lists own their bubbles (one reference each).
    std::vector<bubble*>& getMovingList() { return movingList; }
    std::vector<bubble*>& getLandedList() { return landedList; }
    std::vector<bubble*>& getSwallowedList() { return swallowedList; }

    // ==== play loop: set-up, the per-frame step, pause and restart (GameLayer_play.cpp,
    // ==== GameLayer_loop.cpp) ==============================================================
    /// The states of a level, in the order a level passes through them.
    enum GAME_STATE {
        STATE_START_POPUP = 1,
        STATE_WAIT_POPUP = 2,
        STATE_GOAL_IN = 3,
        STATE_GOAL_SHOW = 4,
        STATE_BOARD_IN = 5,
        STATE_TUTORIAL_START = 6,
        STATE_TUTORIAL = 7,
        STATE_READY_GO = 8,
        STATE_READY_WAIT = 9,
        STATE_PLAY = 10,
        STATE_WIN = 12,
        STATE_WIN_POP = 13,
        STATE_WIN_WAIT = 14,
        STATE_SHOOT_LEFT = 15,
        STATE_FINISH = 17,
    };
    /// How a level ended.
    enum FINISH_RESULT { FINISH_NONE = 0, FINISH_WON = 1, FINISH_LOST = 2 };

    /// The play screen's own part of init: layout, widgets, back key, animation files.
    void initPlayScreen();
    void onEnter() override;
    void onExit() override;
    void startGame() override;
    void restart() override;
    void nextGame() override;
    void continuGame(int extraShots) override;  // contract name: keep the spelling
    void pause(pw::Ref* sender, int event) override;
    void resume() override;
    /// Where the screen fit puts the field's top (boardTopY) and this layer, by the rules of a
    /// level start on this screen.
    void placeForScreenFit();
    /// The screen changed shape during the level (a resized window): the layer, the field's
    /// top, its area and walls and the top board follow the new fit as a level started on
    /// this screen has them. The field itself follows at the next frames, by its usual rules.
    void refitToScreen();
    void pauseBtnClick(pw::Ref* sender, int event) override;
    void restartBtnClick(pw::Ref* sender, int event) override;
    /// The back key and the pause button: true when the play screen acted on it.
    bool onBackKey();
    void update(float dt) override;
    void updateGamePlay(float dt, int command);

    int getLevelIndex() const { return levelIndex; }
    int getShotsLeft() const { return shotsLeft; }
    void setShotsLeft(int n) { shotsLeft = n; }
    int getFinishResult() const { return finishResult; }
    int getReviveCount() const { return reviveCount; }
    void setReviveCount(int n) { reviveCount = n; }
    /// Shots in a row that popped nothing and set nothing off.
    int getMissCount() const { return missCount; }
    float getStateTimer() const { return stateTimer; }
    bool isUpdateScheduled() const { return updateScheduled; }
    float getPlayTime() const { return playTime; }
    /// The player has fired in this level.
    bool isShotClockRunning() const override { return shotClockRunning; }
    float getFieldScrollTimer() const { return fieldScrollTimer; }
    float getFieldScrollSpeed() const { return fieldScrollSpeed; }
    /// The widget of the play screen's layout with this name (searched below the layout).
    pw::Node* getPlayWidget(const std::string& name) const;
    /// The play state would fire a shot now: playing, not paused or over, nothing in flight
    /// and a bubble in the launcher.
    bool acceptsShot() const;
    /// The launcher bubble's type, or 0 when it is empty.
    int getShootBubbleType() const;
    /// Every state the step has entered since the level was set up, in order.
    const std::vector<int>& getStateTrail() const { return stateTrail; }

    /// The skeletal animation files the play screen uses (loaded by init).
    static const std::vector<std::string>& playAnimationFiles();
    /// "_FR" on a French device, "_EN" otherwise.
    static const char* languageSuffix();

    // ==== field scrolling (GameLayer_scroll.cpp) ===========================================
    /// What the field should do this frame: 3 hold, 0 or 1 move up, 2 stay, 4 settle the top
    /// line, 5 move down, -1 out of time.
    int checkDeadLine();
    void moveDownBubbleMap(float dt, int command);
    /// The board entry: true once the field has reached its resting place.
    bool moveUpBubbleMap(float dt);
    /// A touch during the board entry: the field goes straight to its resting place.
    void skipBoardEntry();
    pw::Node* getTopLineNode() const { return topLineNode; }

    // ==== round end: reactions after each shot, fireworks, paint sweep (GameLayer_round.cpp)
    void updateEndRoundBublle(int key, int shotType);  // contract name: keep the spelling
    void updateFireworks(float dt);
    void playDrawLineAction(const pw::Vec2& position, int colour);
    /// The rounds of the level so far (the simulator and tests read it).
    struct RoundRecord {
        int serial = 0;      // rounds closed by a seated (or unseatable) shot since the start
        int shotType = 0;    // the last such shot's type
        int seatedKey = -1;  // where it came to rest, -1 when it found no cell
        int drops = 0;       // cells that have fallen since the start, cut off from the top
    };
    const RoundRecord& getLastRound() const { return lastRound; }
    /// Counts cells about to fall (every separation reports them).
    void noteRoundDrops(int n) { lastRound.drops += n; }

    // ==== bottom panel, announcements, launcher creature (GameLayer_panel.cpp) =============
    void displayBottom();
    void playReadyGo();
    void showSwapTittle();
    void playCatAnim(const std::string& movement);
    /// A movement of one of the play screen's animations completed.
    void playArmatureAnimEnd(pw::Node* animation, const std::string& movement, bool loop);

    // ==== launcher supply (GameLayer_launcher.cpp) ==========================================
    /// The colour of a new shot, from the colours on the board.
    int getRandomShootBubble();
    /// Moves the next bubble into the launcher, or makes a launcher bubble.
    void reloadGun();
    /// Makes a next bubble on the seat (any colour when `anyColour`).
    void loadNewBubble(bool anyColour);
    /// The step after every settled shot: the shot is counted, the seat refilled.
    void resetShoot();
    /// The swap button's handler: acts on a completed touch.
    void swap(pw::Ref* sender, int event);
    /// Trades the launcher and the next bubble.
    void swapBubbles();
    /// Props turn a launcher bubble into another kind.
    void changeShootBubble(int type, bool withEffect);
    void changeNextBubble(int type);
    pw::Vec2 getSeatPosition() const { return seatPosition; }
    pw::Vec2 getGunPosition() const { return gunPosition; }
    void setSeatPosition(const pw::Vec2& p) { seatPosition = p; }
    void setGunPosition(const pw::Vec2& p) { gunPosition = p; }
    /// Puts the launcher bubble back at its resting place: visible, scale 1, still.
    void setBubbleToShootPosition();
    bubble* getShootBubble() const { return shootBubble; }
    bubble* getNextBubble() const { return nextBubble; }
    void setMissCount(int n) { missCount = n; }
    const std::vector<int>& getShotHistory() const { return shotHistory; }
    /// Destroys both launcher bubbles and forgets the recent colours.
    void clearLauncher();

    // ==== aiming (GameLayer_aim.cpp) =========================================================
    /// The touch handlers of the play screen (only the first touch is looked at).
    void onTouchesBegan(const std::vector<pw::Touch*>& touches, pw::Event* event = nullptr);
    void onTouchesMoved(const std::vector<pw::Touch*>& touches, pw::Event* event = nullptr);
    void onTouchesEnded(const std::vector<pw::Touch*>& touches, pw::Event* event = nullptr);
    void onTouchesCancelled(const std::vector<pw::Touch*>& touches, pw::Event* event = nullptr);
    /// The play screen's touch listeners: aiming, and swap taps on the launcher, the "swap"
    /// widget and the seat. Setting them up replaces every listener of this screen.
    void registerTouchListeners();
    /// Claims a single touch; a cancel only clears the aiming.
    bool onTouchBegan(pw::Touch* touch, pw::Event* event);
    void onTouchCancelled(pw::Touch* touch, pw::Event* event);
    /// A touch location in design units, by the screen fit.
    pw::Vec2 toDesignPoint(const pw::Vec2& location) const;
    /// The aiming phases on a point in design units (the touch handlers call these).
    void aimBegan(const pw::Vec2& point);
    void aimMoved(const pw::Vec2& point);
    void aimEnded(const pw::Vec2& point);
    void aimCancelled(const pw::Vec2& point);
    /// The field is stepping down toward the dead line: releases fire nothing meanwhile.
    bool isFieldMovingDown() const;

    /// Turns the launcher toward `target` and re-seats the launcher bubble.
    void takeGun(const pw::Vec2& target, bool unused = false);
    void setGunRotation(const pw::Vec2& target);
    void setCatRotation(const pw::Vec2& target);
    /// The launcher's animation frame for aiming at `target` (40 is straight up, 0..80).
    int getGunFrame(const pw::Vec2& target) const;

    /// The guide dots: made for the launcher bubble, drawn every frame, hidden.
    void loadShootLine();
    void drawLine(float dt);
    void hideLine();
    pw::Vec2 getNextPoint(const pw::Vec2& from, pw::Vec2& step, int followRebounds, int& rebounds);
    /// Whether a bubble of the field lies close enough to the segment to block a shot.
    bool haveBubbleBetweenPoints(const pw::Vec2& a, const pw::Vec2& b);
    float getPointLineDistance(const pw::Vec2& a, const pw::Vec2& b, const pw::Vec2& c) const;

    bool isTouching() const { return touching; }
    bool isAimLineShown() const { return aimLineShown; }
    const std::vector<pw::Sprite*>& getAimDots() const { return aimDots; }
    pw::Vec2 getAimPoint() const { return aimPoint; }
    pw::Vec2 getReleasePoint() const { return releasePoint; }
    void setSightActive(int active) { sightActive = active; }
    int getSightActive() const { return sightActive; }
    int getGunFrameHeld() const { return gunFrame; }

    // ==== keys: keyboard and game pad (GameLayer_keys.cpp) ====================================
    /// A key pressed during play: Left and Right turn the aim by a degree (Left to the left),
    /// Up centres it, Space or Enter fires along the guide line, Tab swaps, P pauses or resumes.
    /// The keys aim and fire through the same steps as a finger at the same angle. True when
    /// the key was taken.
    bool onPlayKey(pw::KeyCode key);
    /// The angle the keys aim at, degrees from the launcher (90 straight up).
    float getKeyAimAngle() const { return keyAimAngle; }

    // ==== firing (GameLayer_fire.cpp) ========================================================
    /// Fires after a release, in the states that take a shot.
    void adjustGunEnd();
    /// Fires the launcher bubble toward the release point; false when there is nothing.
    bool shoot();
    /// Launches a bubble into the physics world.
    void shootIn(bubble* shot);
    /// Steps the world and lets shots that left the screen go.
    void updateMoveBubble(float dt);
    /// Each field bubble's frame: its drawn position follows its body, its views follow it.
    void updateFieldBubbles(float dt);
    /// The first key of the rows that updateFieldBubbles visits during play.
    int firstLiveKey() const;
    /// How far beyond the field's rectangle a bubble's views are kept in place every frame:
    /// more than a screen, so that anything farther is out of sight.
    static constexpr float kOutOfReach = 800.f;
    /// The shot's share of the frame: pops what it passed through, removes swallowed shots,
    /// seats landed ones and hands them to the matching step.
    void updateLandedBubble(float dt = 0);
    /// Sets the launcher up when the play screen is built.
    void loadGun();
    /// Whether a point is on the launcher's touch area, the "swap" widget or the seat.
    bool isSwapTap(const pw::Vec2& point) const;
    int getShotsFired() const { return shotsFired; }
    int getShotsSinceRow() const { return shotsSinceRow; }
    void setShotsSinceRow(int n) { shotsSinceRow = n; }
    bool hasFiredThisLevel() const { return firedThisLevel; }
    /// Back to the firing state of a level start.
    void resetFiring();

    // ==== matching (GameLayer_match.cpp) =====================================================
    /// The matching step for a shot seated at `key` (-1: it could not be seated).
    void matchPlacedShot(int key, int shotType, const pw::Vec2& shotPosition);
    /// Fills the erase list for the bubble at `key` acting as a shot; true when it pops.
    bool getEraseBubbles(int key);
    void getSevenColorList(int key, int type, int filter, std::vector<int>& list);
    void getBombList(int key, int type, int filter, std::vector<int>& list);
    void getLightningList(int key, int type, int filter, std::vector<int>& list);
    void getMagicList(int key, int type, int filter, std::vector<int>& list);
    /// Pops everything in the erase list, `delay` seconds from now, one after another.
    void doEraseBubble(float delay, int kind, bool withScore);
    void doLightningFlash(float delay, const std::vector<int>& list);
    float getEraseStep() const { return eraseStep; }
    void setEraseStep(float step) { eraseStep = step; }
    bool getPopped() const { return popped; }

    // ==== special bubbles (GameLayer_special.cpp) ============================================
    void getChangeColorBubble(int key, std::vector<int>& list);
    void doChangeColorBubble(int key, float delay);
    /// After every closed round: rotators turn their neighbours, changing covers step.
    void updateShootEndBubble();
    /// An extra-shots cover broken `delay` seconds from now: two more shots, flown to the
    /// shots label.
    void collectExtraShots(bubble* covered, float delay);
    /// The shots label pulses after extra shots arrive; it shows `shotsLeft` + `arrived` -
    /// `total`, so shots flying in one by one count it up to the new total.
    void AddingShootBubble(int arrived, int total);

    // ==== separation (GameLayer_separate.cpp) ================================================
    /// Appends every occupied cell that hangs from nothing.
    void getSeparateBubble(std::vector<int>& list);
    /// Drops every cell of the separate list, staggered, and empties it.
    void SeparateBubble(float unused = 0);  // contract name: keep the spelling
    /// Keeps the anchor list current and pops anchors left alone.
    void updateAnchorBB(float dt);
    std::vector<int>& getSeparateList() { return separateList; }

    // ==== scoring (GameLayer_score.cpp) ====================================================
    /// A floating number of `points` at `position`; the points count when it shows.
    void addScore(int points, const pw::Vec2& position, float delay, int type);
    /// Adds to the level score and shows it.
    void showScoreChange(int points);
    /// The praise word and the combo badge after a shot that took `count` bubbles off the
    /// field; true when the badge was shown.
    bool showCombo(const pw::Vec2& at, int count);
    /// Lights the stars the score has passed and fills the star bar (every frame).
    void updateStarsLoadingbar(float dt);
    void lightAstar(int index);
    /// Stars earned by the level's score, 0..3.
    int getFinalStar();
    int getStarsLit() const { return starsLit; }
    /// Level start: no star lit, no badge.
    void resetScoring();

    // ==== goals, finish and revive (GameLayer_goal.cpp, GameLayer_goal_end.cpp) ============
    /// The level's goal kind (its target type).
    int getTargetType() const;
    int getTargetTotal() const { return targetTotal; }
    /// Fills the goal banner for the level and makes it touchable.
    void initTargetBoard();
    void targetbdClickCallBack(pw::Ref* sender, int event);
    /// Level start: the goal slot and counter, the target type, the revive panel.
    void initTarget();
    void loadTargetPic(pw::Node* slot, float size);
    void flyTargetPic(const pw::Vec2& from, float unused);
    /// Flies `node` from `from` to `to`, or to the goal slot when `to` is (0, 0).
    void flyToTarget(float delay, pw::Node* node, const pw::Vec2& from, const pw::Vec2& to);
    void updateTarget(const pw::Vec2& position, float delay);
    void playCircleAction(const pw::Vec2& position, float delay);
    /// Wins the level when the goal is met (every frame of play).
    void targetCheck();
    /// Counts the target a popped or dropped cell carries, before the cell is emptied.
    void collectBubble(float delay, int key);
    void removeCatByMapKey(int key, float delay);
    LittleCat* getNeedMoveCat(int key);
    bool ChangCatMapKey(int from, int to);
    void removeKeyFromCat(std::vector<int>& list);
    void removeTargetList(std::vector<int>& list);
    void loadAllLittleCat();
    void updateLittleCats(float dt);
    void updateEmptyStars(float dt);
    /// The pins of the top-row goal over the top cells still to clear.
    void updateTopRowPins();
    const std::vector<LittleCatPtr>& getLittleCats() const { return littleCats; }
    emptyStar* getTopRowMarker(int column) const;
    void show10BubbleLeft(int unused);
    void showYouWin();
    void updateShootLastBB(float dt);
    void shootLastBubble();
    size_t getBonusBubbleCount() const { return bonusBubbles.size(); }
    /// Shots a revive gives: 5 for a first revive after a video, else 10 (plus the one the
    /// play loop adds).
    static int reviveShotsFor(int revivesBefore, bool byVideo);
    /// Fills the revive panel for the offer the player gets now (the panel has slid in).
    void showReviveOffer();
    void refreshRevivePrice() override;
    void continuiCallBack(pw::Ref* sender, int event);
    void reviveGame();
    void closeContinueUI(pw::Ref* sender, int event);
    pw::Node* getRevivePanel() const { return revivePanel; }
    bool isRevivedByVideo() const { return revivedByVideo; }
    /// The revive panel is open and takes its buttons.
    bool isReviveOffered() const { return reviveOfferOpen; }
    /// The level has ended (its finish popup is open or opening).
    bool isLevelOver() const { return levelOver; }
    void finishLevel(float delay);
    void loadCat(const pw::Vec2& catPosition, const pw::Vec2& smallCatPosition);
    /// A half-transparent black layer over the board, added under `name`.
    pw::LayerColor* darkBubbleMap(const std::string& name);

    // ==== props and energy (GameLayer_props.cpp) ===========================================
    /// Extra shots the extra-shots prop gives at the level start.
    static int extraShotsFor(int units, bool chosen);
    void resetProps();
    void initPropList();
    void refreshPropButton() override;
    void propTouchCallback(pw::Ref* sender, int event);
    void propTouchProc(int index, bool unused);
    void selectProp(int index);
    void propUseCheck(const pw::Vec2& point, int phase);
    int useProp(int index);
    void buyProp(const pw::Vec2& position, int index);
    void showSightProp();
    void playBubbleFlyToNumber(int n);
    void collectEnergy(float delay, const pw::Vec2& position);
    void collectEnergyTX();
    void updateEnergyProgress();
    void setEnergyCnt(int n);
    int getEnergyCnt() const { return energyCount; }
    int getSelectedProp() const { return selectedProp; }
    int getFreeProp() const { return freeProp; }
    /// The prop bar's item of catalogue index `index`, or null.
    pw::Node* propItem(int index);

    // ==== tutorial (GameLayer_tutorial.cpp) ================================================
    bool initTutorial();
    bool checkShootTutorial(int levelId, int shots);
    void gotoGamePlay();
    pw::Vec2 getTutorialPoint(int id);
    /// A touch of `phase` (0 began, 1 moved, 2 ended, 3 cancelled) handed on by an overlay.
    void handleTouch(int phase, const pw::Vec2& point);
    int getTutorialIndex() const { return tutorialIndex; }

protected:
    // ---- the level ------------------------------------------------------------------------
    LevelData* levelData = nullptr;
    int playMode = 0;
    float boardTopY = 800;

    // ---- board ----------------------------------------------------------------------------
    std::vector<bubble*> bubbleMap;  // one owned bubble per cell, row by row
    int mapCols = 0;
    int mapRows = 0;
    float bubbleDiameter = 0;
    float rowHeight = 0;
    pw::Rect mapRect;
    int lineCounter = 0;  // row h is shifted half a cell right when h + lineCounter is odd
    int initialBubbleCount = 0;
    std::vector<int> anchorKeys;
    bubble* wheelCentre = nullptr;
    std::vector<int> eraseList;
    pw::Node* starFlash = nullptr;

    // ---- physics --------------------------------------------------------------------------
    MyContactListener contactListener;
    std::unique_ptr<b2World> physicsWorld;
    b2Body* groundBody = nullptr;
    b2Body* wallBody = nullptr;
    b2Body* wheelBody = nullptr;
    b2Body* anchorBody = nullptr;
    b2Fixture* topLineFixture = nullptr;
    std::vector<BBWall*> walls;  // owned, in creation order

    // ---- shots in flight ------------------------------------------------------------------
    bool shotInFlight = false;
    std::vector<bubble*> movingList;
    std::vector<bubble*> landedList;
    std::vector<bubble*> swallowedList;

    // ---- play loop, scrolling, round end, bottom panel -----------------------------------
    static pw::Node* findWidget(pw::Node* root, const std::string& name);
    pw::Node* loadPlayLayout();
    static void loadAnimationFile(const std::string& file);
    static void onWidgetClick(pw::Node* widget, std::function<void()> handler);
    static void setWidgetText(pw::Node* widget, const std::string& text);
    void showLevelTexts();
    /// The current state's action; false when the rest of the frame is skipped.
    bool stepState(float dt, int command);
    void noteState();
    void slideGoalBannerIn();
    void flyGoalBannerAway();
    void offerRevive();
    void paintCells(const std::vector<int>& keys, int colour);
    void shakeStone(pw::Node* animation);
    pw::Node* getLauncherCreature() const;
    void attachUpseeGlow(pw::Node* creature);
    /// Sends the animation's completed movements to playArmatureAnimEnd.
    void listenToMovements(pw::Node* animation);
    /// Takes the launcher creature (the skeletal animation under tag 6000) away.
    void removeLauncherCreature();

    int levelIndex = 0;
    int shotsLeft = 0;
    float stateTimer = 0;
    bool updateScheduled = false;
    float fieldScrollTimer = 0;
    float fieldScrollSpeed = 0;
    int reviveCount = 0;
    int finishResult = FINISH_NONE;
    float eraseWait = 0;
    float fireworkTimer = 0;
    int tutorialIndex = -1;
    bool shotClockRunning = false;
    float playTime = 0;
    float playTimeLimit = 10000000.f;
    std::vector<int> stateTrail;
    int levelSerial = 0;  // grows with every level set-up; late calls of an older level see it
    bool levelOver = false;  // the level has ended: finishLevel ran
    RoundRecord lastRound;
    bool swapHintShown = false;
    pw::Node* playLayout = nullptr;          // "gameLayer.ExportJson"
    pw::Node* topBoard = nullptr;            // "floor", on the play screen
    pw::Node* bottomPanel = nullptr;         // "bgbottom"
    pw::Node* energyButton = nullptr;        // "energyding"
    pw::Node* shotsLabel = nullptr;          // "lastbbtable"
    pw::Node* seatWidget = nullptr;          // "seat1"
    pw::Node* scoreLabel = nullptr;          // "scoreLabel"
    pw::Node* targetCounterGroup = nullptr;  // "cat_numberui"
    pw::Node* targetCounter = nullptr;       // "save_cat_num"
    pw::Node* starBar = nullptr;             // "scoreloadingbar"
    pw::Node* goalBanner = nullptr;          // "targetboard"
    pw::Node* topLineNode = nullptr;
    pw::EventListenerKeyboard* backKeyListener = nullptr;

    // ---- launcher supply ------------------------------------------------------------------
    bubble* shootBubble = nullptr;  // owned (one reference), or null
    bubble* nextBubble = nullptr;   // owned (one reference), or null
    pw::Vec2 seatPosition;
    int missCount = 0;             // shots in a row that popped nothing
    std::vector<int> shotHistory;  // colours of the last shots, oldest first (at most 2)
    /// Destroys the launcher's bubbles with the screen.
    struct LauncherCleanup {
        GameLayer* layer;
        ~LauncherCleanup() { layer->clearLauncher(); }
    } launcherCleanup{this};

    // ---- aiming ---------------------------------------------------------------------------
    pw::Vec2 aimPoint;
    pw::Vec2 releasePoint;
    pw::Vec2 gunPosition{240, 120};
    bool touching = false;
    float keyAimAngle = 90;        // where the keys aim
    bool keyAiming = false;        // the aim held now was begun by a key, not a finger
    bool touchBeganEarly = false;  // the touch held began before play (or the pause) let it aim
    bool aimLineShown = false;
    float aimLinePhase = 0;
    std::vector<pw::Sprite*> aimDots;  // children of the screen
    int sightActive = 0;
    int gunFrame = 40;  // the launcher's aiming frame, 40 straight up

    // ---- firing ---------------------------------------------------------------------------
    int shotsFired = 0;
    int shotsSinceRow = 0;
    bool firedThisLevel = false;
    pw::Node* gunNode = nullptr;  // the launcher widget, moved onto the play screen
    pw::Node* swapNode = nullptr;
    bool gunLoaded = false;

    // ---- matching -------------------------------------------------------------------------
    float eraseStep = 0.05f;
    bool popped = false;

    float shotsLabelScale = -1;  // the shots label's scale before its first pulse

    // ---- separation -----------------------------------------------------------------------
    std::vector<int> separateList;

    // ---- scoring ----------------------------------------------------------------------------
    int starsLit = 0;

    // ---- goals, finish and revive -----------------------------------------------------------
    void releaseGoalObjects();
    pw::Vec2 targetSlotPosition(float lowerBy);
    void buildRevivePanel();
    void tintRevivePrice();
    int targetTotal = 0;
    std::vector<LittleCatPtr> littleCats;
    std::array<EmptyStarPtr, 10> topRowMarkers;
    bool markersPending = true;
    /// Takes a bonus bubble off the screen and out of the world, and lets it go.
    struct BonusBubbleRelease {
        void operator()(bubble* b) const;
    };
    std::vector<std::unique_ptr<bubble, BonusBubbleRelease>> bonusBubbles;
    pw::Node* revivePanel = nullptr;  // the revive panel's dark layer (owned by the tree)
    bool reviveOfferOpen = false;     // the revive panel takes its two buttons
    bool revivedByVideo = false;
    ReplayRecorder replay;  // the level as played, for replays.jsonl

    // ---- props and energy -------------------------------------------------------------------
    int selectedProp = -1;
    int savedShotType = 0;
    int freeProp = -1;
    int energyCount = 0;
    pw::Node* energyMeter = nullptr;  // on the small creature's bone; owned by the tree
    pw::Node* propItemModel = nullptr;  // the prop bar's item template, retained

private:
    // grid helpers
    bool isShiftedRow(int row) const { return ((row + lineCounter) & 1) != 0; }
    pw::Vec2 cellPosition(int row, int col) const;
    /// Appends the passing neighbours of `key` not yet marked, marking them.
    bool appendNeighbours(int key, std::vector<int>& list, int refType, int filter);
    /// Starts a membership round: nothing is marked, then every valid key of `list` is.
    void markKeys(const std::vector<int>& list);
    bool isMarked(int key) const { return keyMarks[key] == markRound; }
    void mark(int key) { keyMarks[key] = markRound; }
    // layout helpers
    void destroyCells();
    void layOutCell(int key, int levelRow, int gap, const int* colors);
    void addOverlays();
    void destroyWheel();
    // physics helpers
    void destroyWorld();

    std::vector<unsigned> keyMarks;  // a key is listed when its mark equals markRound
    unsigned markRound = 0;
};

#pragma once
// The play screen: one level is played here. GameLayer is one class with many duties; its
// members are grouped by concern below, and each concern lives in its own file:
//   GameLayer.cpp          creation and destruction
//   GameLayer_grid.cpp     the grid: keys, neighbours, filters, every board query
//   GameLayer_layout.cpp   laying a level out, clearing the board, the grid-bottom rule
//   GameLayer_physics.cpp  the physics world: walls, top line, the wheel, the step
//   GameLayer_shots.cpp    shots that stop, pass through or are swallowed
//   BoardEffects.cpp       skeletal animations and particles of the board

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "game/board/BubbleKinds.h"
#include "game/board/MyContactListener.h"
#include "game/board/kvGameLayer.h"

class BBWall;
class bubble;
struct LevelData;

class GameLayer : public kvGameLayer {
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
    void getAllBublle(std::vector<int>& list);
    int getBubblesNumber(int filter);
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
    void BubbleMapGridCheck();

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
    /// The field's bodies after the layout: in a wheel level, the wheel and its bubbles.
    void initBubblePhysics();
    /// Re-filters wall `wallId` (0: every wall) to meet shots only or everything.
    void setWallSenser(int wallId, bool onlyShots);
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

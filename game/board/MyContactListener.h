#pragma once
// Turns the physics world's contacts into the landing rules of shots. It runs inside the
// world step, so it only moves bubbles between the play screen's lists and changes their
// motion state; it never creates or destroys a body.

#include <box2d/box2d.h>

class GameLayer;
class bubble;

class MyContactListener : public b2ContactListener {
public:
    ~MyContactListener() override = default;
    void init(GameLayer* layer) { gameLayer = layer; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}

    /// A flying shot that touched `fixture`: the top line stops it, a wall only sounds.
    void checkIsDeadLine(bubble* shot, b2Fixture* fixture);

    /// The bubble a fixture carries, or null (walls and the top line carry none).
    static bubble* bubbleOf(b2Fixture* fixture);

private:
    GameLayer* gameLayer = nullptr;
};

#pragma once
// One of the three walls of the field (1 left, 2 bottom, 3 right). Its fixture's user data
// points back to it.

#include <box2d/box2d.h>

#include "engine/base/Ref.h"

class BBWall : public pw::Ref {
public:
    enum { LEFT = 1, BOTTOM = 2, RIGHT = 3 };

    BBWall(int id, b2Fixture* wallFixture) : wallId(id), fixture(wallFixture) {}
    ~BBWall() override = default;

    int wallId;
    b2Fixture* fixture;
};

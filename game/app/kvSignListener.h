#pragma once
// A screen that shows the game-services sign-in status (the start screen, the finish popup).

class kvSignListener {
public:
    virtual ~kvSignListener() = default;
    virtual void setSign(int value) = 0;
};

#pragma once
// What the level popups ask of the play screen under them: to go on after a pause, and whether
// the level's first shot has been fired (leaving after it keeps the stamina spent). The play
// screen (game/board) implements it, so the popups need not include the board.

class PlayScreenControls {
public:
    virtual ~PlayScreenControls() = default;
    /// Play goes on after a pause.
    virtual void resume() = 0;
    /// The shot clock runs: the level's first shot has been fired.
    virtual bool isShotClockRunning() const = 0;
};

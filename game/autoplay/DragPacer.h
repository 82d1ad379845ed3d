#pragma once
// On which frames the bot's finger moves. The play update reads only the latest drag before each
// physics step and clears it there, so with more frames than steps a finger that moves every
// frame has all but the last of those frames' moves overwritten, and the motion follows it at a
// fraction of its speed. The pacer lets the finger move only when its last move has been read or
// will be read before the new one arrives, and counts the frames in between as the finger's time,
// so a move carries what a finger covers in that time: the same distance per second at any frame
// rate. With a frame at least as long as a step every frame is read and every frame moves.
//
// A move made in a frame's Update arrives with the next frame's input, after that frame's steps:
// the first step to read it is in the frame after that.

class DragPacer {
public:
    // The game clock as a frame's Update reads it (platform::Time), seconds.
    struct Clock {
        int frame = 0;  // counted from 1
        float deltaTime = 0;
        float fixedTime = 0;
        float fixedDeltaTime = 0;
        static Clock Now();
    };

    // Once every frame, in Update, before anything else of the pacer. Ticked from the clock's
    // first frame on it knows exactly which frames run a step; started later it is sure of fewer
    // and holds the finger a frame longer now and then.
    void Tick(const Clock& now);
    // Whether a move made in this Update reaches the game.
    bool mayMove() const { return _state == State::Idle || _stepNextFrame; }
    // The finger wanted to move in this frame but may not: its time is kept for the next move if
    // it is held or moves in the next frame too.
    void Hold();
    // Seconds a move made now may cover: this frame's and those of the frames held since the
    // last move, at most one step and one frame (the longest time between two read moves).
    float seconds() const;
    // After the finger's update in this frame: `moved` when it sent a move (the game will read
    // it), otherwise it kept still. Either way its time starts again.
    void Moved(bool moved);
    // Forgets the move in flight and the time held (a new level); the clock is still followed.
    void Reset();

private:
    enum class State { Idle, Sent, Arrived };

    // Follows the frame loop's step accumulator; returns the steps run in this frame.
    int FollowSteps(const Clock& now);

    State _state = State::Idle;
    bool _ticked = false;
    float _lastFixedTime = 0;
    // What the frame loop has not stepped yet, seconds: exact when followed from the clock's
    // first frame, never more than the loop's otherwise.
    float _accumulator = 0;
    bool _stepNextFrame = true;
    float _frameSeconds = 0;
    float _stepSeconds = 0;
    float _heldSeconds = 0;
    bool _heldLastFrame = false;
};

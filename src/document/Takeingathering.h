#pragma once
// The nesting both gatherings of a take-in's messages share (the size
// refusals, the messages about single files): one gathering for the process,
// open while an object of a derived class lives. Nested ones (a take-in
// transaction inside a run of several files chosen together) leave what
// they gather to the outermost, which alone finishes; the state is dropped
// when the outermost ends, finished or not (an exception).
//
// Everything runs on the user-interface thread.

template <class TState> class TTakeInGathering {
public:
    TTakeInGathering() { ++Depth(); }
    ~TTakeInGathering()
    {
        if (--Depth() == 0)
            State() = TState();
    }
    TTakeInGathering(const TTakeInGathering&) = delete;
    TTakeInGathering& operator=(const TTakeInGathering&) = delete;

protected:
    static TState& State()
    {
        static TState state;
        return state;
    }
    static bool IsOpen() { return Depth() > 0; }
    // True once, for the outermost gathering only.
    bool BeginFinish()
    {
        if (finished_ || Depth() != 1)
            return false;
        finished_ = true;
        return true;
    }

private:
    static int& Depth()
    {
        static int depth = 0;
        return depth;
    }
    bool finished_ = false;
};

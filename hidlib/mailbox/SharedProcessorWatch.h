#pragma once
// Whether the server shares its processor with its caller. On a machine
// where every processor is busy the kernel wakes the server on its waker's
// processor (and never moves it while both keep running), so that every
// call costs two switches between the processes, some ten times the call
// itself, while the server's own processor goes to others. A server whose
// requests nearly all cost it a switch moves to another processor it may
// run on; its affinity stays as it was.
//
// A move pays when the window after it shows no sharing. Where it does not
// (more callers than processors: the server shares with one of them
// wherever it goes), the next move waits for a full window of sharing after
// one window left unjudged, then two, four, and so on up to
// kLongestSpacing; a move that pays brings the spacing back to none.

namespace axo {

class SharedProcessorWatch {
public:
    // Requests in one look, and the switches among them that show sharing.
    static constexpr int kWindow = 64;
    static constexpr long kSharedSwitches = kWindow * 3 / 4;
    static constexpr unsigned kLongestSpacing = 256;

    // `switchesSoFar`: the server thread's involuntary switches so far.
    explicit SharedProcessorWatch(long switchesSoFar) : atWindowStart_(switchesSoFar) {}

    // A request was served: true when the window is full, and the switches
    // should be read for shouldMove (so that they are read once per window).
    bool windowFull() { return ++served_ >= kWindow; }
    // At a full window: whether the server should move now. Starts the next
    // window.
    bool shouldMove(long switchesSoFar);

private:
    long atWindowStart_;
    int served_ = 0;
    bool judgingMove_ = false;  // the window that ended followed a move
    unsigned spacing_ = 0;      // windows left unjudged after a move that did not pay
    unsigned skipping_ = 0;     // of those, still to come
};

}  // namespace axo

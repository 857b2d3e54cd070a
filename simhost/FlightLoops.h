#pragma once
// Flight-loop callbacks driven by a simulated clock, frame by frame.

#include "simhost/PluginContext.h"
#include "xplm/FlightLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace simhost {

class FlightLoops {
public:
    explicit FlightLoops(PluginContext& context) : context_(context) {}

    // What one call of a callback was given and returned.
    struct Call {
        XPLMFlightLoopCallback callback;
        void* ref;
        double time;  // simulated seconds at the call
        float sinceLastCall;
        int counter;
        float returned;
    };
    // Told of every call, after the callback returned.
    std::function<void(const Call&)> onCall;

    // Calls the simulator refuses as errors (an interval set for a callback
    // that is not registered), oldest first.
    std::vector<std::string> errors;

    // Advances the clock by one frame of `seconds` and calls every callback
    // that is due, in registration order.
    void runFrame(float seconds);
    double now() const { return now_; }
    int frames() const { return frames_; }

    bool isRegistered(XPLMFlightLoopCallback callback, void* ref) const;
    bool isScheduled(XPLMFlightLoopCallback callback, void* ref) const;

    // The plug-in interface. Registering a callback and reference that are
    // registered already only reschedules it.
    void add(XPLMFlightLoopCallback callback, float interval, void* ref);
    void remove(XPLMFlightLoopCallback callback, void* ref);
    void setInterval(XPLMFlightLoopCallback callback, float interval, bool relativeToNow, void* ref);

    void forgetPlugin(int plugin);
    void clear();

private:
    struct Loop {
        XPLMFlightLoopCallback callback;
        void* ref;
        int owner;
        double lastCall;  // time of the last call, or of the registration
        int lastCallFrame;
        bool scheduled = false;
        double dueTime = 0;  // when scheduled in seconds
        int dueFrame = -1;   // when scheduled in frames
    };
    Loop* lookUp(XPLMFlightLoopCallback callback, void* ref);
    const Loop* lookUp(XPLMFlightLoopCallback callback, void* ref) const;
    void schedule(Loop& loop, float interval, double fromTime, int fromFrame);
    bool isDue(const Loop& loop) const;

    PluginContext& context_;
    std::vector<Loop> loops_;
    double now_ = 0;
    int frames_ = 0;
};

}  // namespace simhost

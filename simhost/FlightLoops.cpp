/*
 * Keeps a list of callback and reference pairs and calls those that are due whenever the simulated
 * clock moves on by a frame. A loop waits either for a time or for a frame number, and the
 * interval its callback returns sets the next wait. Each call runs under the id of the plug-in
 * that registered the loop, so that whatever the callback registers is marked as that plug-in's.
 */
#include "simhost/FlightLoops.h"

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {
// Simulated times are sums of frame lengths; a call due at 0.3 s is due in
// the frame that ends at 0.29999999.
constexpr double kTimeSlack = 1e-6;
}  // namespace

FlightLoops::Loop* FlightLoops::lookUp(XPLMFlightLoopCallback callback, void* ref) {
    for (Loop& loop : loops_) {
        if (loop.callback == callback && loop.ref == ref) return &loop;
    }
    return nullptr;
}

const FlightLoops::Loop* FlightLoops::lookUp(XPLMFlightLoopCallback callback, void* ref) const {
    return const_cast<FlightLoops*>(this)->lookUp(callback, ref);
}

bool FlightLoops::isRegistered(XPLMFlightLoopCallback callback, void* ref) const {
    return lookUp(callback, ref) != nullptr;
}

bool FlightLoops::isScheduled(XPLMFlightLoopCallback callback, void* ref) const {
    const Loop* loop = lookUp(callback, ref);
    return loop && loop->scheduled;
}

// Positive: seconds; negative: frames (rounded); 0: off the schedule.
void FlightLoops::schedule(Loop& loop, float interval, double fromTime, int fromFrame) {
    loop.scheduled = interval != 0;
    loop.dueTime = 0;
    loop.dueFrame = -1;
    if (interval > 0) {
        loop.dueTime = fromTime + interval;
    } else if (interval < 0) {
        // From frame 10, -2.6 gives frame 13; -0.3 rounds to 0 and is raised to 1, so the loop is
        // due in frame 11.
        loop.dueFrame = fromFrame + std::max(1, static_cast<int>(std::lround(-interval)));
    }
}

bool FlightLoops::isDue(const Loop& loop) const {
    if (!loop.scheduled) return false;
    // A dueFrame of -1 means that the loop waits for a time, not for a frame.
    if (loop.dueFrame >= 0) return frames_ >= loop.dueFrame;
    return now_ + kTimeSlack >= loop.dueTime;
}

void FlightLoops::add(XPLMFlightLoopCallback callback, float interval, void* ref) {
    if (!callback) return;
    Loop* loop = lookUp(callback, ref);
    if (!loop) {
        loops_.push_back({callback, ref, context_.current(), now_, frames_});
        loop = &loops_.back();
    }
    schedule(*loop, interval, now_, frames_);
}

void FlightLoops::remove(XPLMFlightLoopCallback callback, void* ref) {
    std::erase_if(loops_, [&](const Loop& l) { return l.callback == callback && l.ref == ref; });
}

void FlightLoops::setInterval(XPLMFlightLoopCallback callback, float interval, bool relativeToNow,
                              void* ref) {
    Loop* loop = lookUp(callback, ref);
    if (!loop) {
        errors.push_back("XPLMSetFlightLoopCallbackInterval: the callback is not registered");
        return;
    }
    if (relativeToNow) {
        schedule(*loop, interval, now_, frames_);
    } else {
        // The due time may be past already: last called at 2.0 s with an interval of 0.5, the loop
        // is due at 2.5, so at 3.0 it goes in the next frame.
        schedule(*loop, interval, loop->lastCall, loop->lastCallFrame);
    }
}

// Callbacks may register, unregister or reschedule loops while they run, so
// each one is looked up again before its call.
void FlightLoops::runFrame(float seconds) {
    now_ += seconds;
    ++frames_;
    // Holds keys, not pointers, because an add or remove inside a callback can move the elements
    // of loops_. A loop added during this frame is not in the list and waits for a later one.
    std::vector<std::pair<XPLMFlightLoopCallback, void*>> due;
    for (const Loop& loop : loops_) {
        if (isDue(loop)) due.emplace_back(loop.callback, loop.ref);
    }
    for (auto [callback, ref] : due) {
        Loop* loop = lookUp(callback, ref);
        // A callback called earlier in this frame may have removed this loop or put it off.
        if (!loop || !isDue(*loop)) continue;
        const float sinceLastCall = static_cast<float>(now_ - loop->lastCall);
        const int owner = loop->owner;
        loop->lastCall = now_;
        loop->lastCallFrame = frames_;
        float returned;
        {
            PluginContext::Scope scope(context_, owner);
            returned = callback(sinceLastCall, seconds, frames_, ref);
        }
        // The returned interval decides the next call, counted from now.
        loop = lookUp(callback, ref);
        // Overrides an interval the callback set for itself while it ran. A loop that unregistered
        // itself is not found and stays gone.
        if (loop) schedule(*loop, returned, now_, frames_);
        if (onCall) onCall({callback, ref, now_, sinceLastCall, frames_, returned});
    }
}

void FlightLoops::forgetPlugin(int plugin) {
    std::erase_if(loops_, [plugin](const Loop& l) { return l.owner == plugin; });
}

void FlightLoops::clear() {
    loops_.clear();
    errors.clear();
    now_ = 0;
    frames_ = 0;
}

}  // namespace simhost

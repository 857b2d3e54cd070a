#pragma once
/* Flight-loop callbacks: functions the simulator calls between frames.
 *
 * An interval (given at registration, set later, or returned by the
 * callback) is seconds when positive, a number of frames when negative
 * (-1: the next frame) and 0 to take the callback off the schedule. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

/* Returns the interval until its next call. */
typedef float (*XPLMFlightLoopCallback)(float sinceLastCall, float sinceLastFlightLoop,
                                        int counter, void* ref);

XPLM_API void XPLMRegisterFlightLoopCallback(XPLMFlightLoopCallback callback, float interval,
                                             void* ref);
XPLM_API void XPLMUnregisterFlightLoopCallback(XPLMFlightLoopCallback callback, void* ref);
/* `relativeToNow` 1 counts the interval from now, 0 from the last call. */
XPLM_API void XPLMSetFlightLoopCallbackInterval(XPLMFlightLoopCallback callback, float interval,
                                                int relativeToNow, void* ref);

XPLM_END_C

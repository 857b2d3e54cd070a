#pragma once
/* Commands: named actions with a begin, a continue and an end phase. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

/* Handle of one command; null when a name is unknown. */
typedef struct xplm_command* XPLMCommandRef;

/* Phases passed to a command handler. Continue repeats once per frame
 * while the command is held. */
enum {
    XPLM_COMMAND_BEGIN = 0,
    XPLM_COMMAND_CONTINUE = 1,
    XPLM_COMMAND_END = 2
};
typedef int XPLMCommandPhase;

/* A handler returns 1 to let the command be processed further, 0 to stop
 * its processing for this phase. */
typedef int (*XPLMCommandHandler)(XPLMCommandRef command, XPLMCommandPhase phase, void* ref);

XPLM_API XPLMCommandRef XPLMFindCommand(const char* name);
/* Creates a command of the caller's; null when it cannot be created. */
XPLM_API XPLMCommandRef XPLMCreateCommand(const char* name, const char* description);

/* `before` 1 runs the handler before the simulator's own handling, 0 after. */
XPLM_API void XPLMRegisterCommandHandler(XPLMCommandRef command, XPLMCommandHandler handler,
                                         int before, void* ref);
XPLM_API void XPLMUnregisterCommandHandler(XPLMCommandRef command, XPLMCommandHandler handler,
                                           int before, void* ref);

XPLM_API void XPLMCommandBegin(XPLMCommandRef command);
XPLM_API void XPLMCommandEnd(XPLMCommandRef command);
/* A begin and an end at once. */
XPLM_API void XPLMCommandOnce(XPLMCommandRef command);

XPLM_END_C

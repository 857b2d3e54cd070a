#pragma once
/* Plug-ins: their ids, the messages the simulator sends them and the five
 * entry points every plug-in exports. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

/* A plug-in's id; XPLM_NO_PLUGIN when none is found. The simulator itself
 * sends its messages as XPLM_SIMULATOR. */
typedef int XPLMPluginId;
enum {
    XPLM_NO_PLUGIN = -1,
    XPLM_SIMULATOR = 0
};

/* Messages sent to XPluginReceiveMessage. For a plane that was loaded the
 * parameter carries the plane's index (0 the user's aircraft). */
enum {
    XPLM_MSG_PLANE_LOADED = 102,
    XPLM_MSG_AIRPORT_LOADED = 103,
    XPLM_MSG_SCENERY_LOADED = 104
};

/* Size of each of the three text buffers XPluginStart fills. */
enum { XPLM_PLUGIN_TEXT_SIZE = 256 };

XPLM_API XPLMPluginId XPLMFindPluginBySignature(const char* signature);
/* The id of the calling plug-in. */
XPLM_API XPLMPluginId XPLMGetMyID(void);

/* The entry points of a plug-in, called by the simulator. */
#define XPLUGIN_EXPORT __attribute__((visibility("default")))
XPLUGIN_EXPORT int XPluginStart(char* name, char* signature, char* description);
XPLUGIN_EXPORT void XPluginStop(void);
XPLUGIN_EXPORT int XPluginEnable(void);
XPLUGIN_EXPORT void XPluginDisable(void);
XPLUGIN_EXPORT void XPluginReceiveMessage(XPLMPluginId from, int message, void* param);

XPLM_END_C

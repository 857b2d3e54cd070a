#pragma once
/* Speech, versions and the loaded aircraft. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

XPLM_API void XPLMSpeakString(const char* text);

/* The simulator's version, the plug-in API's version and the host's id;
 * any pointer may be null. */
XPLM_API void XPLMGetVersions(int* simulatorVersion, int* apiVersion, int* hostId);

/* Buffer sizes XPLMGetNthAircraftModel fills, terminator included. */
enum {
    XPLM_AIRCRAFT_FILE_NAME_SIZE = 256,
    XPLM_AIRCRAFT_PATH_SIZE = 512
};
/* File name and full path of aircraft `index` (0 the user's aircraft);
 * empty texts for an index where no aircraft is loaded. */
XPLM_API void XPLMGetNthAircraftModel(int index, char* fileName, char* path);

XPLM_END_C

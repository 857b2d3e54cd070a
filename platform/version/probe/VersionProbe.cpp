/*
 * Gives the tests an address inside a separate shared object.
 */
#include "platform/version/probe/VersionProbe.h"

extern "C" int axoVersionProbe() { return 5678; }

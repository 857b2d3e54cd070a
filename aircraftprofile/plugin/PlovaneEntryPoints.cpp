// The five functions the simulator calls; everything else stays hidden.

#include "aircraftprofile/plugin/PlovanePlugin.h"

using axo::plovane::plovanePlugin;

extern "C" {

XPLUGIN_EXPORT int XPluginStart(char* name, char* signature, char* description) {
    return plovanePlugin().start(name, signature, description);
}

XPLUGIN_EXPORT void XPluginStop(void) { plovanePlugin().stop(); }

XPLUGIN_EXPORT int XPluginEnable(void) { return 1; }

XPLUGIN_EXPORT void XPluginDisable(void) {}

XPLUGIN_EXPORT void XPluginReceiveMessage(XPLMPluginId from, int message, void* param) {
    plovanePlugin().receiveMessage(from, message, param);
}

}  // extern "C"

#pragma once
// The five functions a plug-in module exports, each forwarding to the
// module's one PluginLifecycle. A module's entry-point file uses the macro
// once, at namespace scope, after its lifecycle object.

#include "simplugin/plugin/PluginLifecycle.h"
#include "xplm/Plugins.h"

#define AXO_PLUGIN_ENTRY_POINTS(lifecycle)                                                      \
    extern "C" {                                                                                \
    int XPluginStart(char* name, char* signature, char* description) {                         \
        return (lifecycle).start(name, signature, description);                                 \
    }                                                                                           \
    void XPluginStop(void) { (lifecycle).stop(); }                                              \
    int XPluginEnable(void) { return (lifecycle).enable(); }                                    \
    void XPluginDisable(void) { (lifecycle).disable(); }                                        \
    void XPluginReceiveMessage(XPLMPluginId from, int message, void* param) {                   \
        (lifecycle).receiveMessage(from, message, param);                                       \
    }                                                                                           \
    }

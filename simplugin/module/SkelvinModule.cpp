// The entry points of Skelvin.xpl: the simulator calls these five, and they
// forward to the one lifecycle of the module. Everything else stays inside
// (the version script exports nothing more).
//
// The module compiles the device core in, so with AXO_HID=emulated it plugs
// the demo cockpit into its own copy of the HID layer. Objects at namespace
// scope in one file are built in order and destroyed in reverse: the
// cockpit outlives the plug-in's devices.

#include "democockpit/DemoCockpit.h"
#include "simplugin/plugin/PluginLifecycle.h"
#include "simplugin/plugin/SkelvinPlugin.h"
#include "xplm/Plugins.h"

namespace {

const std::unique_ptr<axo::demo::DemoCockpit> demoCockpit = axo::demo::plugInDemoCockpit();
axo::SkelvinPlugin skelvin;
axo::PluginLifecycle lifecycle(skelvin);

}  // namespace

extern "C" {

int XPluginStart(char* name, char* signature, char* description) {
    return lifecycle.start(name, signature, description);
}

void XPluginStop(void) { lifecycle.stop(); }

int XPluginEnable(void) { return lifecycle.enable(); }

void XPluginDisable(void) { lifecycle.disable(); }

void XPluginReceiveMessage(XPLMPluginId from, int message, void* param) {
    lifecycle.receiveMessage(from, message, param);
}

}  // extern "C"

// The entry points of Skelvin.xpl: the simulator calls these five, and they
// forward to the one lifecycle of the module. Everything else stays inside
// (the version script exports nothing more).
//
// The module compiles the device core in, so with AXO_HID=emulated it plugs
// the demo cockpit into its own copy of the HID layer. Objects at namespace
// scope in one file are built in order and destroyed in reverse: the
// cockpit outlives the plug-in's devices.

#include "democockpit/DemoCockpit.h"
#include "simplugin/plugin/PluginEntryPoints.h"
#include "simplugin/plugin/SkelvinPlugin.h"

namespace {

const std::unique_ptr<axo::demo::DemoCockpit> demoCockpit = axo::demo::plugInDemoCockpit();
axo::SkelvinPlugin skelvin;
axo::PluginLifecycle lifecycle(skelvin);

}  // namespace

AXO_PLUGIN_ENTRY_POINTS(lifecycle)

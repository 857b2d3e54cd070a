// The entry points of Plovane.xpl: the simulator calls these five, and they
// forward to the one lifecycle of the module; nothing else leaves it.
//
// With AXO_HID=emulated the module plugs the demo cockpit into its own copy
// of the HID layer. Objects at namespace scope in one file are built in
// order and destroyed in reverse: the cockpit outlives the plug-in's devices.

#include "aircraftprofile/plugin/PlovanePlugin.h"
#include "democockpit/DemoCockpit.h"
#include "simplugin/plugin/PluginEntryPoints.h"

namespace {

const std::unique_ptr<axo::demo::DemoCockpit> demoCockpit = axo::demo::plugInDemoCockpit();
axo::plovane::PlovanePlugin plovane;
axo::PluginLifecycle lifecycle(plovane);

}  // namespace

AXO_PLUGIN_ENTRY_POINTS(lifecycle)

#pragma once
// The radios' channel-spacing probes run when an aircraft is loaded: one
// fine step up and back on the standby frequency shows whether the radio
// steps 50 kHz (a rise of 5 or more in the dataref's 10-kHz units).

namespace axo {

class PluginBindings;
class SimCommand;
class SimDataInt;
struct ChannelSpacing;

// One probe: true when a fine step up raises the standby frequency by 50 kHz.
bool probeFiftyKhzSteps(SimDataInt& standby, SimCommand& fineUp, SimCommand& fineDown);

// NAV1 first, then COM1, as the plane-loaded handling does.
void probeChannelSpacing(PluginBindings& bindings, ChannelSpacing& spacing);

}  // namespace axo

#include "aircraftprofile/loop/avionics/NavigationBlocks.h"

namespace axo::plovane {

// Not built yet: the navigation and radio blocks go here.
PassFlow navigationAndRadios(PlovanePass&) { return PassFlow::kContinue; }

// Not built yet: the GPS bezels go here.
PassFlow gpsBezels(PlovanePass&) { return PassFlow::kContinue; }

}  // namespace axo::plovane

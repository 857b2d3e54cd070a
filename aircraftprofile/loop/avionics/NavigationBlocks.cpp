/*
 * Runs the navigation and radio blocks of a pass in a fixed order, and passes the GPS bezels on to
 * their own block. A block that returns anything but kContinue ends the sequence, and its result
 * goes to the caller.
 */
#include "aircraftprofile/loop/avionics/NavigationBlocks.h"

#include "aircraftprofile/loop/avionics/AudioPanelBlocks.h"
#include "aircraftprofile/loop/avionics/GpsBlocks.h"
#include "aircraftprofile/loop/avionics/InstrumentBlocks.h"
#include "aircraftprofile/loop/avionics/NavAidBlocks.h"
#include "aircraftprofile/loop/avionics/RadioBlocks.h"

namespace axo::plovane {

PassFlow navigationAndRadios(PlovanePass& pass) {
    // dmeRadio follows comNavRadios, so NAV frequencies tuned in this pass are already written
    // when it runs.
    constexpr PassFlow (*kBlocks[])(PlovanePass&) = {navigationSelectors, instrumentKnobs, annunciatorTest,
                                                     comNavRadios,        adfRadio,        dmeRadio,
                                                     transponder};
    for (auto block : kBlocks)
        if (const PassFlow flow = block(pass); flow != PassFlow::kContinue) return flow;
    return PassFlow::kContinue;
}

PassFlow gpsBezels(PlovanePass& pass) { return gpsUnits(pass); }

}  // namespace axo::plovane

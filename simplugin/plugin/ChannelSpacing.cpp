#include "simplugin/plugin/ChannelSpacing.h"

#include "simplugin/catalogue/PluginBindings.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/plugin/SkelvinGlobals.h"

namespace axo {

namespace {

constexpr int32_t kFiftyKhzRise = 5;

}  // namespace

bool probeFiftyKhzSteps(SimDataInt& standby, SimCommand& fineUp, SimCommand& fineDown) {
    const int32_t before = standby.getInt();
    fineUp.oneTimeCommand();
    const int32_t after = standby.getInt();
    fineDown.oneTimeCommand();
    return after - before >= kFiftyKhzRise;
}

void probeChannelSpacing(PluginBindings& b, ChannelSpacing& spacing) {
    spacing.navIs50kHz =
        probeFiftyKhzSteps(boundInt<"sim/cockpit2/radios/actuators/nav1_standby_frequency_hz">(b),
                                boundCommand<"sim/radios/stby_nav1_fine_up">(b),
                           boundCommand<"sim/radios/stby_nav1_fine_down">(b));
    spacing.comIs50kHz =
        probeFiftyKhzSteps(boundInt<"sim/cockpit2/radios/actuators/com1_standby_frequency_hz">(b),
                           boundCommand<"sim/radios/stby_com1_fine_up">(b),
                           boundCommand<"sim/radios/stby_com1_fine_down">(b));
}

}  // namespace axo

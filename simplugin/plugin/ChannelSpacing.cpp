#include "simplugin/plugin/ChannelSpacing.h"

#include "simplugin/catalogue/PluginBindings.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/plugin/SkelvinGlobals.h"

#include <cstdint>

namespace axo {

namespace {

constexpr int32_t kFiftyKhzRise = 5;
constexpr int32_t kStepsPerMhz = 100;  // the dataref's 10-kHz units

// The rise within the MHz: the fine step wraps from the MHz's last channel
// to its first (x.95 to x.00 is a rise of 5).
int32_t riseWithinMhz(int32_t before, int32_t after) {
    const int64_t rise = (static_cast<int64_t>(after) - before) % kStepsPerMhz;
    return static_cast<int32_t>(rise < 0 ? rise + kStepsPerMhz : rise);
}

}  // namespace

bool probeFiftyKhzSteps(SimDataInt& standby, SimCommand& fineUp, SimCommand& fineDown) {
    const int32_t before = standby.getInt();
    fineUp.oneTimeCommand();
    const int32_t after = standby.getInt();
    fineDown.oneTimeCommand();
    return riseWithinMhz(before, after) >= kFiftyKhzRise;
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

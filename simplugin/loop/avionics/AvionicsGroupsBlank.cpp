#include "simplugin/loop/avionics/AvionicsGroupsBlank.h"

#include "simplugin/loop/avionics/PanelBlanking.h"

#include <chrono>
#include <thread>

namespace axo {

namespace {

constexpr std::uint8_t kBlankOrder[] = {kGroupCom1, kGroupNav1,        kGroupCom2,      kGroupNav2,
                                        kGroupAdf,  kGroupDme,         kGroupTransponder, kGroupAutopilot,
                                        kGroupAltitudeSelector};
// Gives each device's writer time to send one group before the next.
constexpr auto kPauseAfterGroup = std::chrono::milliseconds(2);

}  // namespace

void blankAvionicsGroups(VormelDevices& devices) {
    for (std::uint8_t group : kBlankOrder) {
        devices.blankDevice(0, group);
        std::this_thread::sleep_for(kPauseAfterGroup);
    }
}

}  // namespace axo

/*
 * Each toggle picks on or off from the caller's byte and flips the byte after sending, so the byte
 * tells what was last sent and not what a device reports.
 */
#include "testgui/shell/devicepages/base/PanelToggles.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {

void hobbsToggle(ConstructedPage& page, std::uint8_t& on) {
    VormelApi& library = page.services().library;
    if (on == 0) {
        library.SetActuator(0, ACTUATOR_HOBBS, 1);
        page.paint(kHobbsCaption, green, "ON");
    } else {
        library.SetActuator(0, ACTUATOR_HOBBS, 0);
        page.paint(kHobbsCaption, offGrey, "OFF");
    }
    // Any nonzero byte counts as on and goes back to 0.
    on = on == 0 ? 1 : 0;
}

void captionedLampToggle(ConstructedPage& page, std::uint8_t& on, std::uint16_t indicator, int lampControl) {
    VormelApi& library = page.services().library;
    if (on == 0) {
        page.paint(lampControl, green, "ON");
        library.SetIndicator(0, indicator, 1);
    } else {
        page.paint(lampControl, offGrey, "OFF");
        library.SetIndicator(0, indicator, 0);
    }
    on = on == 0 ? 1 : 0;
}

bool switchGearLock(VormelApi& library, std::uint8_t& on) {
    // Leaving before the flip keeps the flag in step with the actuator: a flag of 0 still means
    // that the next successful call sends 1.
    if (library.IsActuatorSupported(0, ACTUATOR_GEAR_LOCK) == 0) return false;
    library.SetActuator(0, ACTUATOR_GEAR_LOCK, on == 0 ? 1 : 0);
    on = on == 0 ? 1 : 0;
    return true;
}

}  // namespace axo::testgui

/*
 * Switches one annunciator or indicator through the library and updates the flag the caller passes
 * in. The two support-checking routines share one helper and differ only in the library methods
 * they hand to it, while the plain toggle sends without asking.
 */
#include "testgui/model/outputs/OutputToggles.h"

namespace axo::testgui {
namespace {

using ItemCall = int (VormelApi::*)(std::uint8_t selector, std::uint16_t item);

// The three member pointers must belong to the same kind of item, or the support answer would be
// about something else.
void toggleIfSupported(VormelApi& library, ItemCall isSupported, ItemCall turnOn, ItemCall turnOff,
                       std::uint8_t selector, std::uint8_t* flag, std::uint8_t itemId) {
    if (flag == nullptr) return;
    // Has to run before the flip, since the old flag picks the call: 1 turns the item off, any
    // other value turns it on.
    if ((library.*isSupported)(selector, itemId) != 0) (library.*(*flag == 1 ? turnOff : turnOn))(selector, itemId);
    *flag = *flag == 0 ? 1 : 0;
}

}  // namespace

// A null flag (a control id that is no lamp of the panel) leaves everything as it was.
void toggleAnnunciator(VormelApi& library, std::uint8_t selector, std::uint8_t itemId, std::uint8_t* flag) {
    if (flag == nullptr) return;
    if (*flag == 1) {
        *flag = 0;
        // The flag is already changed here, and the call's result does not alter it.
        library.TurnOffAnnunciator(selector, itemId);
    } else {
        *flag = 1;
        library.TurnOnAnnunciator(selector, itemId);
    }
}

void toggleAnnunciatorIfSupported(VormelApi& library, std::uint8_t selector, std::uint8_t* flag,
                                  std::uint8_t itemId) {
    toggleIfSupported(library, &VormelApi::IsAnnunciatorSupported, &VormelApi::TurnOnAnnunciator,
                      &VormelApi::TurnOffAnnunciator, selector, flag, itemId);
}

void toggleIndicatorIfSupported(VormelApi& library, std::uint8_t selector, std::uint8_t* flag, std::uint8_t itemId) {
    toggleIfSupported(library, &VormelApi::IsIndicatorSupported, &VormelApi::TurnOnIndicator,
                      &VormelApi::TurnOffIndicator, selector, flag, itemId);
}

}  // namespace axo::testgui

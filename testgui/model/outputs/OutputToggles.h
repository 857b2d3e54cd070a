#pragma once
// Small toggles of one annunciator or indicator and its on-screen flag; the
// callers repaint their panel afterwards. Item ids go to the library as 0 to 255.

#include <cstdint>

#include "testgui/model/library/VormelApi.h"

namespace axo::testgui {

// Flag 1 turns the annunciator off and clears the flag; anything else turns it on and sets it.
void toggleAnnunciator(VormelApi& library, std::uint8_t selector, std::uint8_t itemId, std::uint8_t* flag);
// Sends only when some device carries the item; the flag flips either way,
// so the screen follows the tester.
void toggleAnnunciatorIfSupported(VormelApi& library, std::uint8_t selector, std::uint8_t* flag,
                                  std::uint8_t itemId);
void toggleIndicatorIfSupported(VormelApi& library, std::uint8_t selector, std::uint8_t* flag, std::uint8_t itemId);

}  // namespace axo::testgui

#pragma once
// The page classes by dialog id, as NewDialogWithID makes them: one row per
// page class with the dialog ids it serves. An id no row names makes no page.

#include <memory>

#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

std::unique_ptr<CAXODialog> makeDevicePage(int dialogId, PageServices& services);
// The shared "Joystick Info" page.
std::unique_ptr<CAXODialog> makeJoystickInfoPage(PageServices& services);

}  // namespace axo::testgui

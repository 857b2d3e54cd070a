#pragma once
// The dialog resource of the main device page as a control table. Every
// dialog id the page serves gets the same controls.

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

gui::DialogSpec mainDeviceResource(int dialogId);

}  // namespace axo::testgui

#pragma once
// The dialog resources of the console and instrument pages as control
// tables, one per dialog id; an id of none of them gets an empty page.

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

gui::DialogSpec consoleResource(int dialogId);

}  // namespace axo::testgui

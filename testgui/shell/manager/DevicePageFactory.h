#pragma once
// The page classes of the device pages, by dialog id, as the page manager's
// makers: NewDialogWithID makes the page of a dialog id from this table, and
// the "Joystick Info" page is made apart. An id without a class makes no page.

#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {

class ModelRoutines;

// What a page class may need besides its resource.
struct PageServices {
    AXODialogMgr& manager;
    ModelRoutines& routines;
    Pause pause = sleepPause;  // of the timed sequences, on the GUI thread
};

AXODialogMgr::PageMaker devicePageMaker(PageServices services);
AXODialogMgr::JoystickPageMaker joystickInfoPageMaker(AXODialogMgr& manager);

}  // namespace axo::testgui

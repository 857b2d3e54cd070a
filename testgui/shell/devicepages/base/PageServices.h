#pragma once
// What the device pages' handlers work with: the library, the page manager
// whose broadcasts paint every page, the item model's routines, the main
// dialog's trim settings and limits, and the bytes the pages share
// program-wide. The main dialog owns all of it and hands it to every page
// it makes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include "hidcore/device/HidRecords.h"
#include "testgui/model/library/VormelApi.h"
#include "testgui/shell/devicepages/base/PageShownOutputs.h"
#include "testgui/shell/devicepages/base/PanelFlags.h"
#include "testgui/shell/main/ModelRoutines.h"
#include "testgui/shell/main/TestGuiSettings.h"

namespace axo::testgui {

class AXODialogMgr;

// Page state that is not a page's own: one byte per lamp-test button group
// and per supported toggle, shared by every page that shows the control;
// and what the pages' outputs show, which a panel that comes back is sent.
struct DevicePageState {
    std::uint8_t lampTestOn = 0;
    std::map<int, std::uint8_t> toggles;  // by control id, 0 until toggled
    PanelFlags panels;
    PageShownOutputs shownOutputs;
};

struct PageServices {
    using Pause = std::function<void(std::chrono::milliseconds)>;

    VormelApi& library;
    AXODialogMgr& manager;
    ModelRoutines& routines;
    TestGuiSettings& settings;  // resent by the main dialog after each arrival
    TrimLimits& trimLimits;
    DevicePageState& state;
    Pause pause;  // the pauses of the timed keys and tests (a sleep in the program)
};

}  // namespace axo::testgui

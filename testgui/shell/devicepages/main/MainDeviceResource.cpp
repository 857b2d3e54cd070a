/*
 * Supplies the layout of the main device page: one table of controls and a function that wraps it
 * in a dialog description. The ids tie the layout to behaviour, since clicks are matched to
 * commands by id, key handlers read their edits by id, and the input poll paints by id. Changing
 * an id here therefore means changing it there too. Labels carry id 0, as nothing addresses them.
 * After the row and column, the bars add a span: a bar at column 1 that is 2 wide puts the next
 * label at column 3.
 */
#include "testgui/shell/devicepages/main/MainDeviceResource.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

// Rows: annunciators; gear and flap lamps; trim keys; trim settings;
// power lamps and breakers; backlight keys; control position bars.
constexpr gui::ControlSpec kMainDeviceControls[] = {
    {1611, ControlKind::Lamp, "Master Caution", 0, 0, 0},
    {1614, ControlKind::Lamp, "Master Warning", 0, 0, 1},
    {1679, ControlKind::Lamp, "L Engine Fire", 0, 0, 2},
    {1619, ControlKind::Lamp, "R Engine Fire", 0, 0, 3},
    {2198, ControlKind::Lamp, "L Exting", 0, 0, 4},
    {2196, ControlKind::Lamp, "R Exting", 0, 0, 5},

    {0, ControlKind::Label, "Gear", 0, 1, 0},
    {1067, ControlKind::Lamp, "", 0, 1, 1},
    {1083, ControlKind::Lamp, "", 0, 1, 2},
    {1084, ControlKind::Lamp, "", 0, 1, 3},
    {1311, ControlKind::Button, "Auto", 0, 1, 4},
    {0, ControlKind::Label, "Flaps", 0, 1, 5},
    {1074, ControlKind::Lamp, "TR", 0, 1, 6},
    {1088, ControlKind::Lamp, "APR", 0, 1, 7},
    {1089, ControlKind::Lamp, "DN", 0, 1, 8},

    {1312, ControlKind::Button, "Nose Up", 0, 2, 0},
    {1314, ControlKind::Button, "Nose Down", 0, 2, 1},
    {1317, ControlKind::Button, "STOP", 0, 2, 2},
    {1313, ControlKind::Button, "Center", 0, 2, 3},
    {1315, ControlKind::Button, "T/O Min", 0, 2, 4},
    {1316, ControlKind::Button, "T/O Max", 0, 2, 5},
    {1318, ControlKind::Edit, "", 0, 2, 6},
    {1319, ControlKind::Button, "Target Pos", 0, 2, 7},

    {1320, ControlKind::Edit, "", 0, 3, 0},
    {1321, ControlKind::Button, "Hand Turns", 0, 3, 1},
    {2040, ControlKind::Edit, "", 0, 3, 2},
    {2038, ControlKind::Button, "Travel Time", 0, 3, 3},
    {2012, ControlKind::Edit, "", 0, 3, 4},
    {2013, ControlKind::Edit, "", 0, 3, 5},
    {2039, ControlKind::Button, "T/O Range", 0, 3, 6},
    {2183, ControlKind::Button, "Enable", 0, 3, 7},
    {2184, ControlKind::Button, "Disable", 0, 3, 8},

    {1702, ControlKind::Lamp, "Sby Batt", 0, 4, 0},
    {1701, ControlKind::Lamp, "MFD Power", 0, 4, 1},
    {1700, ControlKind::Lamp, "PFD Power", 0, 4, 2},
    {0, ControlKind::Label, "PFD CB", 0, 4, 3},
    {2007, ControlKind::Lamp, "", 0, 4, 4},
    {0, ControlKind::Label, "MFD CB", 0, 4, 5},
    {2008, ControlKind::Lamp, "", 0, 4, 6},
    {1928, ControlKind::Lamp, "Clock", 0, 4, 7},

    {2025, ControlKind::Edit, "", 0, 5, 0},
    {2029, ControlKind::Button, "SW/CB Panels", 0, 5, 1},
    {2024, ControlKind::Edit, "", 0, 5, 2},
    {2028, ControlKind::Button, "Stby Ind", 0, 5, 3},
    {2023, ControlKind::Edit, "", 0, 5, 4},
    {2027, ControlKind::Button, "Pedestal", 0, 5, 5},
    {2022, ControlKind::Edit, "", 0, 5, 6},
    {2026, ControlKind::Button, "Avionics", 0, 5, 7},

    // Labelled by what the input poll fills them from: 1049 the elevators, 1047 the ailerons.
    {0, ControlKind::Label, "Elevator", 0, 6, 0},
    {1049, ControlKind::Progress, "", 0, 6, 1, 1, 2},
    {0, ControlKind::Label, "Aileron", 0, 6, 3},
    {1047, ControlKind::Progress, "", 0, 6, 4, 1, 2},
    {0, ControlKind::Label, "Rudder", 0, 6, 6},
    {1048, ControlKind::Progress, "", 0, 6, 7, 1, 2},
};

}  // namespace

// Gives the same caption and controls for whatever id is passed, without checking it, so pages
// such as 133 and 136 differ here in their id alone. Choosing which ids deserve this layout is
// left to the caller. The table has static lifetime, so the returned description can outlast this
// call.
gui::DialogSpec mainDeviceResource(int dialogId) { return {dialogId, "Main Device", kMainDeviceControls}; }

}  // namespace axo::testgui

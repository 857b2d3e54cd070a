#include "calibration/dialog/CalimarDialogSpec.h"

namespace axo::calimar {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// Room for this many prompt lines from the start: a prompt that wraps
// further than the first one moves nothing below it (a click aimed at a
// list line would land on the next one).
constexpr std::string_view kPromptRoom = "\n\n";

// Four columns: the two lists side by side, the controls below them. The
// device list is as wide as its longest line: the product id at its end
// tells identical panels apart.
constexpr ControlSpec kControls[] = {
    {IDC_PROMPT, ControlKind::Label, kFirstPrompt, 0, 0, 0, 1, 4},
    {0, ControlKind::Label, kPromptRoom, 0, 0, 0, 1, 4},  // shares the prompt's cell, shows nothing
    {0, ControlKind::GroupBox, "Available Devices", 0, 1, 0, 1, 2},
    {0, ControlKind::GroupBox, "Available Items to Calibrate", 0, 1, 2, 1, 2},
    {IDC_DEVICE_LIST, ControlKind::WholeLineListBox, "", 0, 2, 0, 4, 2},
    {IDC_ITEM_LIST, ControlKind::ListBox, "", 0, 2, 2, 4, 2},
    {IDC_CALIBRATE, ControlKind::Button, "Calibrate", 0, 6, 0},
    {IDC_CANCEL_CALIBRATION, ControlKind::Button, "Cancel", 0, 6, 1},
    {0, ControlKind::Label, "Current Value", 0, 6, 2},
    {IDC_CURRENT_VALUE, ControlKind::Button, "", 0, 6, 3},
    {IDC_VALUE_BAR, ControlKind::Progress, "", 0, 7, 0, 1, 4},
    {0, ControlKind::GroupBox, "Adjustment Slider", 0, 8, 0, 1, 4},
    {IDC_SLIDER, ControlKind::Slider, "", 0, 9, 0, 1, 4},
    {IDC_COARSE_SPIN, ControlKind::Spin, "", 0, 10, 0},
    {IDC_VALUE_EDIT, ControlKind::Edit, "", 0, 10, 1, 1, 2},
    {IDC_FINE_SPIN, ControlKind::Spin, "", 0, 10, 3},
    {IDC_SPIN_LABELS, ControlKind::Label, "    Coarse           Value             Fine", 0, 11, 0, 1, 4},
    {IDC_SELECTIONS, ControlKind::GroupBox, kSelectionsCaption, 0, 12, 0, 1, 4},
    {1036, ControlKind::Radio, "Selection 1", kSelectionGroup, 13, 0},
    {1037, ControlKind::Radio, "Selection 2", kSelectionGroup, 13, 1},
    {1038, ControlKind::Radio, "Selection 3", kSelectionGroup, 13, 2},
    {1039, ControlKind::Radio, "Selection 4", kSelectionGroup, 13, 3},
    {1040, ControlKind::Radio, "Selection 5", kSelectionGroup, 14, 0},
    {1041, ControlKind::Radio, "Selection 6", kSelectionGroup, 14, 1},
    {1042, ControlKind::Radio, "Selection 7", kSelectionGroup, 14, 2},
    {1043, ControlKind::Radio, "Selection 8", kSelectionGroup, 14, 3},
    {IDC_MORE_SELECTIONS, ControlKind::ComboBox, "", 0, 15, 0, 1, 4},
    {0, ControlKind::GroupBox, "Illuminators", 0, 16, 0, 1, 2},
    {IDC_ALL_DEVICES, ControlKind::Radio, "All Devices", kIlluminatorGroup, 17, 0},
    {IDC_CURRENT_DEVICE, ControlKind::Radio, "Current Device", kIlluminatorGroup, 17, 1},
    {IDC_QUIT, ControlKind::Button, "QUIT", 0, 17, 3},
};

}  // namespace

const gui::DialogSpec kCalimarDialog{kDialogId, "Calimar", kControls};

}  // namespace axo::calimar

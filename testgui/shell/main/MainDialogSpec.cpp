/*
 * Lays out the main dialog and the About box as constant tables, one row per control, and binds
 * each table to its dialog id and caption.
 */
#include "testgui/shell/main/MainDialogSpec.h"

#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

// Nonzero, unlike the 0 of ungrouped controls; the five log level radios share it, so they form
// one exclusive choice.
constexpr int kLogGroup = 1;

// The last numbers of a row are grid row, column and optional spans, over eight columns. The
// device list at 1, 0 spans 3 by 4, so its neighbours start at column 4; in row 5 the spans 2 + 4
// + 1 + 1 fill the width. Captions that code needn't address share id 0.
constexpr gui::ControlSpec kMainControls[] = {
    {IDC_TABS, ControlKind::TabBar, "", 0, 0, 0, 1, 8},
    {IDC_DEVICE_INFO, ControlKind::ListBox, "", 0, 1, 0, 3, 4},
    {IDC_POWER, ControlKind::Lamp, "Power", 0, 1, 4},
    {IDC_AVIONICS, ControlKind::Lamp, "Avionics", 0, 1, 5},
    {IDC_SIM_POWER, ControlKind::Lamp, "Simulator Power", 0, 1, 6},
    {IDC_HOT_BUS, ControlKind::Lamp, "Hot Bus", 0, 1, 7},
    {0, ControlKind::GroupBox, "Backlight Control", 0, 2, 4, 1, 2},
    {IDC_BACKLIGHT_GROUP, ControlKind::ComboBox, "", 0, 2, 6},
    {IDC_BACKLIGHT_SLIDER, ControlKind::Slider, "", 0, 2, 7},
    {IDC_BACKLIGHT_EDIT, ControlKind::Edit, "", 0, 3, 4},
    {IDC_BACKLIGHT_SET, ControlKind::Button, "Set", 0, 3, 5},
    {0, ControlKind::GroupBox, "Logfile Output Level", 0, 4, 0, 1, 3},
    {IDC_LOG_FATAL, ControlKind::Radio, "Fatal Errors", kLogGroup, 4, 3},
    {IDC_LOG_ERRORS, ControlKind::Radio, "Errors", kLogGroup, 4, 4},
    {IDC_LOG_WARNINGS, ControlKind::Radio, "Warnings", kLogGroup, 4, 5},
    {IDC_LOG_INFO, ControlKind::Radio, "Info Msgs", kLogGroup, 4, 6},
    {IDC_LOG_NONE, ControlKind::Radio, "NO OUTPUT", kLogGroup, 4, 7},
    {IDC_COPY_DEVICE_INFO, ControlKind::Button, "Copy Device Info to Clipboard", 0, 5, 0, 1, 2},
    {AXODialogMgr::kStatusLineId, ControlKind::Label, "", 0, 5, 2, 1, 4},
    {IDM_ABOUTBOX, ControlKind::Button, "About Tolvane...", 0, 5, 6},
    {IDC_MAIN_CLOSE, ControlKind::Button, "Close", 0, 5, 7},
};

// The two empty labels carry ids so their text can be set at run time.
constexpr gui::ControlSpec kAboutControls[] = {
    {0, ControlKind::Label, "Tolvane ", 0, 0, 0},
    {0, ControlKind::Label, "Test program for AXO cockpit hardware.", 0, 1, 0},
    {IDC_ABOUT_VERSION, ControlKind::Label, "", 0, 2, 0},
    {IDC_ABOUT_LOG, ControlKind::Label, "", 0, 3, 0},
    {IDC_ABOUT_OK, ControlKind::Button, "OK", 0, 4, 0},
};

}  // namespace

// The header's extern declaration gives this const external linkage; without that include it would
// be local to this file.
const gui::DialogSpec kMainDialog{kMainDialogId, kNoDevicesCaption, kMainControls};
const gui::DialogSpec kAboutDialog{kAboutDialogId, "About Tolvane", kAboutControls};

}  // namespace axo::testgui

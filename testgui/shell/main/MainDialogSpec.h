#pragma once
// Dialog resource 102 (the main dialog) and 100 (the About box) as control tables.

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

enum MainControlId : int {
    IDC_MAIN_CLOSE = 2,
    IDC_DEVICE_INFO = 1105,
    IDC_TABS = 1116,
    IDC_POWER = 1307,
    IDC_AVIONICS = 1308,
    IDC_SIM_POWER = 1309,
    IDC_BACKLIGHT_SLIDER = 1310,
    IDC_HOT_BUS = 1311,
    IDC_LOG_FATAL = 1893,
    IDC_LOG_ERRORS = 1894,
    IDC_LOG_WARNINGS = 1895,
    IDC_LOG_INFO = 1896,
    IDC_LOG_NONE = 1897,
    IDC_COPY_DEVICE_INFO = 1989,
    IDC_BACKLIGHT_EDIT = 2035,
    IDC_BACKLIGHT_SET = 2036,
    IDC_BACKLIGHT_GROUP = 2461,
    // The system menu's "About" command, offered as a button (the layer has no system menu).
    IDM_ABOUTBOX = 0x10,
    IDC_ABOUT_OK = 1,
    IDC_ABOUT_VERSION = 1001,  // the version the build stamped into the program
    IDC_ABOUT_LOG = 1002,      // where the log file is
};

inline constexpr int kMainDialogId = 102;
inline constexpr int kAboutDialogId = 100;
inline constexpr const char* kNoDevicesCaption = "NO DEVICES CONNECTED";
inline constexpr const char* kAboutMenuText = "&About Tolvane...";

extern const gui::DialogSpec kMainDialog;
extern const gui::DialogSpec kAboutDialog;

}  // namespace axo::testgui

#pragma once
// The calibration dialog's control table (dialog 102) and its control ids.

#include "platform/gui/DialogSpec.h"

namespace axo::calimar {

inline constexpr int kDialogId = 102;

enum ControlId : int {
    IDC_QUIT = 2,  // the dialog's cancel
    IDC_PROMPT = 1003,
    IDC_CALIBRATE = 1004,
    IDC_DEVICE_LIST = 1005,
    IDC_CURRENT_VALUE = 1008,
    IDC_ITEM_LIST = 1009,
    IDC_CANCEL_CALIBRATION = 1010,
    IDC_VALUE_BAR = 1012,
    IDC_SLIDER = 1024,
    IDC_VALUE_EDIT = 1025,
    IDC_SELECTIONS = 1035,
    IDC_SELECTION_FIRST = 1036,
    IDC_SELECTION_LAST = 1043,
    IDC_FINE_SPIN = 1044,
    IDC_COARSE_SPIN = 1045,
    IDC_SPIN_LABELS = 1046,
    // Choices beyond the eight radios of a selection item.
    IDC_MORE_SELECTIONS = 1047,
    IDC_ALL_DEVICES = 1048,
    IDC_CURRENT_DEVICE = 1049,
};

inline constexpr int kSelectionRadios = IDC_SELECTION_LAST - IDC_SELECTION_FIRST + 1;
inline constexpr int kSelectionGroup = 1;
inline constexpr int kIlluminatorGroup = 2;

inline constexpr const char* kFirstPrompt = "Please highlight one of the Available Devices.";
inline constexpr const char* kSelectionsCaption = "Selections";

extern const gui::DialogSpec kCalimarDialog;

}  // namespace axo::calimar

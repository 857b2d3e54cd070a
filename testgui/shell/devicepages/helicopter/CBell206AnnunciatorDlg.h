#pragma once
// The Bell 206 annunciator panel (resource 191; also made for dialogs 142
// and 160, whose resources hold none of its lamps): each lamp toggles its
// annunciator and flag, "Test" lights every lamp but the right fuel pump,
// "Blank" turns them all off. The flags are the program's, shared by every
// page that shows the panel.

#include <span>

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

enum Bell206ControlId : int {
    IDC_BELL206_TEST = 2267,
    IDC_BELL206_BLANK = 2268,
};

// A lamp of the page and the annunciator its click toggles.
struct Bell206Lamp {
    int controlId;
    const char* caption;
    int annunciator;
};

std::span<const Bell206Lamp> bell206PageLamps();

class CBell206AnnunciatorDlg : public DevicePage {
public:
    static constexpr int kResource = 191;
    explicit CBell206AnnunciatorDlg(PageServices& services, int dialogId = kResource);
    void refreshFromDevices() override;
};

}  // namespace axo::testgui

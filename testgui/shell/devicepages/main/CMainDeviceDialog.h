#pragma once
// The general-purpose device page of most switch panels and consoles: one
// command table for every resource it serves (a control the resource lacks
// stays idle), the input poll painting the rest by control id.

#include <span>

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

class CMainDeviceDialog : public DevicePage {
public:
    static constexpr int kDefaultResource = 133;
    // The bars of the elevator, aileron and rudder positions.
    static constexpr int kProgressEntries[] = {1047, 1049, 1048};

    explicit CMainDeviceDialog(PageServices& services, int dialogId = kDefaultResource);

    static std::span<const PageCommand> commands();
};

}  // namespace axo::testgui

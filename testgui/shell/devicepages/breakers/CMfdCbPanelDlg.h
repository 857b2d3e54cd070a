#pragma once
// The breaker-panel page: on the fixed pages each breaker lamp toggles its
// breaker item; on the grid pages a lamp toggles the breaker its grid cell
// holds, and "Trip All" and "Reset All" act on every bound cell. The
// breaker states live in the items; the page keeps none.

#include <span>

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

class CMfdCbPanelDlg : public DevicePage {
public:
    static constexpr int kDefaultResource = 155;

    explicit CMfdCbPanelDlg(PageServices& services, int dialogId = kDefaultResource);

    static std::span<const PageCommand> commands();
};

}  // namespace axo::testgui
